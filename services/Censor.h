#pragma once
// The name filter. Every name other players can see passes through checkWords(1): the text is
// normalised (lower case, collapsed repeats, control and markup characters removed, accents folded)
// and then searched, in a copy with look-alike digits and symbols folded to letters, for forbidden and
// reserved words. A hit replaces the whole name by a random animal sound; otherwise the normalised
// name comes back. Works on UTF-8 text; only A to Z are lowered.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Censor : public Behaviour {
  public:
    Censor();

    std::string censorWord1 = "meow";
    std::string censorWord2 = "woof";
    std::string censorWord3 = "imposter";
    std::string inputField;      // in: the text to filter; out: the result
    std::string inputFieldTemp;  // the folded copy that the word lists are matched against
    std::vector<std::string> censor1;
    std::string censor1String =
        "crap,butt,damn, arse,turd,piss,fart,poop,bum ,breeding,mating,inbred, "
        "stud,mounting,hack,cheat,aimbot,"
        "spoof,exploit,glitch,modmenu,fakegps,dupe ,noclip";
    // Word list 2: the entries of censor2String, then those of the packaged word list.
    std::vector<std::string> censor2;
    std::string censor2String =
        "sexy,nude,naked,boobs,horny,porn,xxx,kinky,lewd,erotic,bollocks,bugger,bastard,tosser,douche,"
        "scumbag,"
        "idiot,moron,loser,stupid,imbecile,cretin,dimwit,nitwit,hack,cheat,wallhack,speedhack,botting,"
        "autoclick,"
        "injector,keygen,cracked,warez,joystick,teleport,spoofer,freegems,freecoins,generator,unlimited,"
        "godmode,"
        "farmbot,autofarm,mockgps,locspoof,bypass,lagswitch,duping,rootkit,gmail,hotmail,http";
    // The packaged list of vulgar words and slurs, one entry a line, in the packaged-assets folder.
    std::string wordListFile = "names/naughty-words-en.txt";
    std::vector<std::string> censor3;
    std::string censor3String = "developer,admin,moderator,quennick,administrator";
    std::string censorWord;
    int replaceNo = 0;
    std::vector<std::string> censorReplace;
    std::string replacementWords =
        "meow,woof,hiss,growl,oink,rawr,neigh,roar,snarl,purr,hiss,chirp,howl,bark,quack,croak,squeak,baa,"
        "hoot,cluck";

    void Start() override;
    // Splits the four comma-separated texts into their lists (at "," exactly, nothing trimmed) and
    // adds the packaged word list to list 2, each entry without its spaces (list 2 is compared with a
    // copy that has none). Without the file, one warning and the built-in lists.
    virtual void censor();
    // The packaged word list's entries without their spaces; read once per file.
    static const std::vector<std::string>& PackagedWords(const std::string& file);
    // Filters inputField, leaves the result in it and returns it. Status 1 is name mode (every caller).
    virtual std::string checkWords(int status);
};
