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
    std::vector<std::string> censor2;
    std::string censor2String =
        "sexy,nude,naked,boobs,horny,porn,xxx,kinky,lewd,erotic,bollocks,bugger,bastard,tosser,douche,"
        "scumbag,"
        "idiot,moron,loser,stupid,imbecile,cretin,dimwit,nitwit,hack,cheat,wallhack,speedhack,botting,"
        "autoclick,"
        "injector,keygen,cracked,warez,joystick,teleport,spoofer,freegems,freecoins,generator,unlimited,"
        "godmode,"
        "farmbot,autofarm,mockgps,locspoof,bypass,lagswitch,duping,rootkit,gmail,hotmail,http";
    std::vector<std::string> censor3;
    std::string censor3String = "developer,admin,moderator,quennick,administrator";
    std::string censorWord;
    int replaceNo = 0;
    std::vector<std::string> censorReplace;
    std::string replacementWords =
        "meow,woof,hiss,growl,oink,rawr,neigh,roar,snarl,purr,hiss,chirp,howl,bark,quack,croak,squeak,baa,"
        "hoot,cluck";

    void Start() override;
    // Splits the four comma-separated texts into their lists (at "," exactly, nothing trimmed).
    virtual void censor();
    // Filters inputField, leaves the result in it and returns it. Status 1 is name mode (every caller).
    virtual std::string checkWords(int status);
};
