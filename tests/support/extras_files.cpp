/*
 * Writes two synthetic menu layouts, one for the shop and one for the gallery, and adds them to a
 * data set under their file numbers. Layout first declares the items, then places them, then
 * writes the animation labels, collecting every id on the way so that the later steps cover the
 * same items. Both packages are built once and shared by all five languages.
 */
#include "support/extras_files.h"

#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/data_set.h"
#include "tools/gamedata/phf_writer.h"

#include <algorithm>
#include <vector>

namespace TestExtras {

namespace {

using TestB2d::Writer;

constexpr int kTimer = 1001;  // the rectangle whose alpha the labels animate
constexpr int kFirstNamed = 1200;

struct Named {
    const char* name;
    int u;
};

std::vector<uint8_t> Layout(const std::vector<int>& hooks, const std::vector<int>& sprites,
                            const std::vector<Named>& named, const std::vector<const char*>& named_hooks) {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    std::vector<int> ids;
    for (int id : hooks) {
        w.HookItem(id, 100, 20, 0, "");
        ids.push_back(id);
    }
    for (int id : sprites) {
        w.Sprite(id, 0, 0, 0, 8, 8, 0, "");
        ids.push_back(id);
    }
    // Named items take ids from 1200 upwards, sprites before hooks; the test for Repeat below
    // relies on this order.
    int id = kFirstNamed;
    for (const Named& n : named) {
        w.Sprite(id, 0, n.u, 0, 8, 8, 0, n.name);
        ids.push_back(id++);
    }
    for (const char* name : named_hooks) {
        w.HookItem(id, 10, 100, 0, name);
        ids.push_back(id++);
    }
    w.Select(kTimer).KeyXform(0, 0, 1024, 1024, 128, 0);
    for (int i : ids) {
        // The remainders spread the items over the screen: id 1048 gets 100 + 8 * 20 = 260 and 20
        // + 11 * 20 = 240.
        w.Select(i).KeyXform(100 + (i % 13) * 20, 20 + (i % 17) * 20, 1024, 1024, 128, 0);
        // Only sprites get Repeat. In the shop, R_tumami is 1200 and slider 1201; the limit is
        // 1201, so slider is left out.
        if (std::find(hooks.begin(), hooks.end(), i) == hooks.end() && i < kFirstNamed + int(named.size()))
            w.Repeat(1, 1);
    }
    w.End();
    for (const char* label : {"in", "out", "ingallary", "outgallary"})
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    w.Label("_pool_");
    // The number of keys grows with the layout: the shop's 19 items give 2 * 19 + 40 = 78.
    for (size_t i = 0; i < 2 * ids.size() + 40; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"e.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

}  // namespace

void AddFiles(TestData::DataSet& set) {
    const std::vector<uint8_t> shop =
        Layout({1048, 1049, 1055, 1067}, {1006, 1009, 1010, 1011, 1012, 1025, 1026, 1029, 1033, 1034, 1035, 1036, 1046},
               {{"R_tumami", 0}}, {"slider"});
    const std::vector<uint8_t> gallery =
        Layout({}, {1009, 1010, 1011, 1012, 1015, 1016, 1017, 1018, 1021, 1022, 1025, 1026, 1029, 1030, 1040, 1042,
                    1048, 1049, 1050, 1051, 1053, 1057, 1059, 1060, 1061, 1064, 1065, 1070, 1072, 1074, 1076},
               {{"R_casoru00", kMarkU}, {"R_lockoff", kLockOffU}, {"R_lockon", kLockOnU}}, {});
    for (int language = 0; language < 5; ++language) {
        set.Add(uint32_t(4724 + language), shop);
        // Four groups of five consecutive numbers cover 4760 to 4779.
        for (int first : {4760, 4765, 4770, 4775}) set.Add(uint32_t(first + language), gallery);
    }
}

}  // namespace TestExtras
