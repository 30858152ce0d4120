// The options menu's row model, shared by the menu frame and the page
// builders. A page is a list of rows built in code each time the menu opens
// and written into the document as markup. Game thread only.
#pragma once

#include <RmlUi/Core.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VantorRmlOptions {

enum RowKind : uint32_t { kHeading = 0, kChoice = 1, kSlider = 2, kAction = 3 };

using TextFn = std::function<std::string()>;
using FormatFn = std::function<std::string(float)>;

// One line of a page; a toggle is a choice of two entries.
struct Row {
    uint32_t kind = kHeading;
    std::string label;
    TextFn help;                     // empty: no help
    std::function<bool()> enabled;   // empty: always enabled
    std::vector<std::string> choices;
    std::function<int()> choice_count;  // empty: the number of choices
    std::function<int()> choice_get;
    std::function<void(int)> choice_set;
    std::function<float()> slider_get;
    std::function<void(float)> slider_set;
    float min = 0.0f, max = 1.0f, step = 0.05f;
    bool geometric = false;  // a step multiplies; the track is logarithmic
    FormatFn format;
    std::string action_text;
    std::function<void()> action;
    Rml::Element* row_element = nullptr;
    Rml::Element* value_element = nullptr;
    Rml::Element* track_element = nullptr;
    Rml::Element* fill_element = nullptr;
    std::string last_text;
    float last_fill = -1.0f;
    int last_enabled = -1;
};

struct Page {
    const char* id = "";
    const char* title = "";
    std::vector<Row> rows;
    Rml::Element* page_element = nullptr;
    Rml::Element* tab_element = nullptr;
    int selected = -1;
};

// Row builders; every other field keeps its default.
Row Heading(const std::string& label);  // an empty label makes a spacer
Row Choice(const std::string& label, TextFn help, std::vector<std::string> choices, std::function<int()> get,
           std::function<void(int)> set);
Row Toggle(const std::string& label, TextFn help, std::function<bool()> get, std::function<void(bool)> set,
           const std::string& off_text = "Off", const std::string& on_text = "On");
Row Slider(const std::string& label, TextFn help, float min, float max, float step, std::function<float()> get,
           std::function<void(float)> set, FormatFn format);
Row Action(const std::string& label, TextFn help, const std::string& action_text, std::function<void()> action);

TextFn Fixed(const std::string& text);
// printf of the value (as a double) with `fmt`, into 64 bytes.
FormatFn Format(const char* fmt);
// value x scale with "%.0f%%".
FormatFn Percent(float scale);

// 0 opened from the title menu, 1 from the pause menu.
int OpenedFrom();
// Opens the document's yes/no dialog with `title`, no note and `on_yes`.
void Confirm(const std::string& title, std::function<void()> on_yes);

// The host's pages; with the game's pages the menu's order is Game,
// Display, Graphics, Audio, Controls, Camera.
Page DisplayPage();
Page GraphicsPage();
Page CameraPage();

// The pages that edit the game's own options, handed in at start-up; a page
// not handed in is left out of the menu.
struct GamePages {
    Page (*game)() = nullptr;
    Page (*audio)() = nullptr;
    Page (*controls)() = nullptr;
};
void SetGamePages(const GamePages& pages);

}  // namespace VantorRmlOptions

namespace VantorRmlOptionsTest {

// Selects a row of the shown page, as the cursor would reach it.
void SelectRow(int row);

}  // namespace VantorRmlOptionsTest
