/*
 * Keeps a view of the rows handed over at start-up and answers lookups by walking them in order.
 * The rows are not copied, so the caller's array must outlive every lookup and returned row
 * pointer; until it is set, lookups find nothing.
 */
#include "shell/game_catalogue.h"

namespace jv {

namespace {
std::span<const CatalogueRow> gRows;
}  // namespace

void SetGameCatalogue(std::span<const CatalogueRow> rows) { gRows = rows; }

std::span<const CatalogueRow> GameCatalogue() { return gRows; }

const CatalogueRow* FindCatalogueRow(const std::string& scene) {
    for (const CatalogueRow& r : gRows)
        if (scene == r.scene) return &r;
    return nullptr;
}

std::vector<std::string> ScenesOfKind(SceneKind kind) {
    std::vector<std::string> out;
    for (const CatalogueRow& r : gRows)
        if (r.kind == kind) out.emplace_back(r.scene);
    return out;
}

const char* ScoreboardSceneFor(const std::string& scene) {
    const CatalogueRow* r = FindCatalogueRow(scene);
    // An unknown scene falls back to the four-seat scoreboard.
    return r && r->seating == Seating::TwoTeam ? "TournamentSceneVS" : "TournamentScene";
}

}  // namespace jv
