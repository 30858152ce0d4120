// Tutorial pictures: some messages of the message view come with a set of
// pictures, one per text page, keyed by the picture key the document table
// gives for the message. CTutorial shows the picture of the current page,
// cross-fading between pictures through a picture player. Game thread only.
#pragma once

#include <cstdint>

struct MENU_PIC;

// A picture set: key, first picture, picture count; key -1 ends the table.
// Each language's pictures lie 11 numbers further on.
struct MSG_PIC_TBL {
    int32_t key;
    int32_t first;
    int32_t count;
};
extern const MSG_PIC_TBL msg_pic_tbl[];

// 1 when the key has a picture set.
int MsgPicHasKey(int key);
// The picture of a page in the current language (a page outside the set
// shows page 0); -1 for a key without a set.
int MsgPicGetPicNo(int key, int page);

class CTutorial {
public:
    CTutorial();
    virtual ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // 1 when active with a key and a page.
    int IsActive() const;
    // The key's first page, activating the object.
    void Set(int key);
    // Sets the player up for tutorial pictures.
    void Open();
    // Shows a page; a page before the first is 0, one beyond the set shows
    // and stores page 0.
    void SetPage(int page);
    // Once a frame with the message's key: a new key of the table is set, a
    // key without a set resets the object; then the player steps. The
    // player's step result, or the active flag.
    int Update(int key);
    // The current and incoming pictures at (x, y), alpha 0.0-1.0.
    void Draw(int x, int y, float alpha);
    // Inactive, no key, no page, no picture, both textures released.
    void Reset();
    void End();

    int32_t active;
    int32_t key;
    int32_t page;
    MENU_PIC* pic;

private:
    void Show();
};
