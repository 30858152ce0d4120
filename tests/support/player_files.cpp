/*
 * Takes the file numbers from the game's own costume and motion lookups, so that the synthetic
 * packages it adds to the set sit where those lookups point for the character.
 */
#include "support/player_files.h"

#include "game/graph3d/char_model.h"
#include "game/player/acs_model.h"
#include "game/player/plyr_costume.h"
#include "support/model_writer.h"

#include <vector>

namespace TestData {

void AddPlayerFiles(DataSet& set, int chr, int kind, bool accessories) {
    const PLYR_COSTUME_ENT* body = PlyrGetCostumeMdlDat(chr, kind);
    set.Add(body->mdl, StarPackage(kPlayerFileBones));
    set.Add(body->sub, StarPackage(4));
    std::vector<Bytes> poses, roots;
    for (int m = 0, n = CharScrMotionNum(chr); m < n; ++m) {
        poses.push_back(StarMotion(kPlayerFileBones, 2));
        roots.push_back(RootMotion(0, 0));
    }
    // Entry m of the first inner pack is motion m's pose, entry m of the second its root.
    set.Add(uint32_t(PlyrGetMotFile(chr, 0)), Pk4(std::vector<Bytes>{Pk4(poses), Pk4(roots)}));
    if (!accessories) return;
    for (int n = 0; n < 3; ++n) set.Add(ACS_MODEL_FILE + n, StarPackage(4));
}

}  // namespace TestData
