// The score script's list reply: rows parsed, names filtered, and the table's pages laid out.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "services/Censor.h"
#include "services/HighScoreRow.h"
#include "services/Scores.h"

FUZZ_TARGET(score_rows) {
    Fuzz::GameWorld world(1);
    const std::string text = Fuzz::Text(data, size);
    const auto rows = HighScoreRow::ParseList(text);
    // Parsing may drop pieces of the reply but never yields more rows than it has comma-separated
    // pieces.
    FUZZ_CHECK(rows.size() <= HighScoreRow::Split(text, ',').size());

    GameObject* go = GameObject::Create("Scores");
    Censor* filter = go->AddComponent<Censor>();
    Scores* scores = go->AddComponent<Scores>();
    scores->censor = filter;
    Engine::instance().tick(0.02);
    scores->applyList(text);
    // applyList reads the same text again, and filtering names must neither add nor lose a row.
    FUZZ_CHECK(scores->rows.size() == rows.size());
    FUZZ_CHECK(scores->forLoopAmount >= 0 && scores->forLoopAmount <= 10);
    // The cap of 50 pages bounds the time a long list can take.
    for (int page = 0; page <= scores->pageNumberMax && page < 50; ++page) {
        scores->pageNumber = page;
        scores->setPositions();
        // With 23 rows and scoresPositions at 20, forLoopAmount may be at most 3, or the page
        // would read past the last row.
        FUZZ_CHECK(scores->scoresPositions + scores->forLoopAmount <= static_cast<int>(rows.size()));
    }
}
