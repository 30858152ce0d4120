// Face and hand shapes of the playable characters: a blink controller and
// two small state machines (face, hand) whose states are shared singletons.
// Each change of state lets the old state leave and the new one enter,
// which start, play back or stop shape motions of the model's manager.
// Game thread only.
#pragma once

#include <cstdint>

class CharPlayerModel;
class CharPlayerShapeStatus;

// Shape numbers by state kind (0-12) and shape character (0-2); -1 none.
extern const int16_t char_shape_no[13 * 3];

enum : int {
    CHAR_SHAPE_BLINK = 0,
    CHAR_SHAPE_FACE_REAL = 1,
    CHAR_SHAPE_FACE_DREAM = 2,
    CHAR_SHAPE_FACE_STATUS = 3,
    CHAR_SHAPE_FACE_ANIME4 = 4,
    CHAR_SHAPE_FACE_ANIME37 = 5,
    CHAR_SHAPE_FACE_SPEAK = 6,
    CHAR_SHAPE_HAND_DEFAULT = 7,
    CHAR_SHAPE_HAND_LIGHT = 8,
    CHAR_SHAPE_HAND_DAMAGE = 9,
    CHAR_SHAPE_HAND_LADDER = 10,
    CHAR_SHAPE_HAND_DOOR = 11,
    CHAR_SHAPE_HAND_CAMERA = 12,
    CHAR_SHAPE_NONE = 14,
};

class CharPlayerShape {
public:
    explicit CharPlayerShape(CharPlayerModel* model) : model_(model) {}
    virtual ~CharPlayerShape() = default;
    // The face and hand controllers: one state-machine step.
    virtual void Update();
    CharPlayerShape(const CharPlayerShape&) = delete;
    CharPlayerShape& operator=(const CharPlayerShape&) = delete;

    // Leaves the current state and enters the given one, unless the kind is
    // the current kind.
    void SetStatus(CharPlayerShapeStatus* state, int kind);
    // The table entry of a kind for the model's shape character.
    int GetShapeNo(int kind) const;

    // Shape operations on the table entry of the current kind plus an
    // offset; an entry of -1 does nothing.
    void Start(int offset = 0);
    void Reverse(int offset = 0);
    void Stop(int offset = 0);

    CharPlayerModel* GetModel() const { return model_; }
    CharPlayerShapeStatus* GetState() const { return state_; }
    int GetKind() const { return kind_; }
    int GetCounter() const { return counter_; }
    void SetCounter(int16_t c) { counter_ = c; }

protected:
    CharPlayerModel* model_;
    CharPlayerShapeStatus* state_ = nullptr;
    int32_t kind_ = CHAR_SHAPE_NONE;
    int16_t counter_ = 0;
};

// The blink controller: a blink at the earliest 90 frames after the last,
// then with a chance of 1 in 100 a frame.
class CharPlayerShapeMepati : public CharPlayerShape {
public:
    using CharPlayerShape::CharPlayerShape;
    void Update() override;
};

class CharPlayerShapeStatus {
public:
    virtual void Enter(CharPlayerShape*, CharPlayerShapeStatus*) {}
    virtual void Leave(CharPlayerShape*, CharPlayerShapeStatus*) {}
    virtual int GetNextKind(int chr, int anime) = 0;
    virtual CharPlayerShapeStatus* GetStatus(int kind) = 0;
    virtual ~CharPlayerShapeStatus() = default;

    // The state-machine step of a controller in this state.
    void Update(CharPlayerShape* shape);
};

class CharPlayerShapeStatusFace : public CharPlayerShapeStatus {
public:
    int GetNextKind(int chr, int anime) override;
    CharPlayerShapeStatus* GetStatus(int kind) override;
};

class CharPlayerShapeStatusHand : public CharPlayerShapeStatus {
public:
    int GetNextKind(int chr, int anime) override;
    CharPlayerShapeStatus* GetStatus(int kind) override;
};

// The two default faces share one Enter and one Leave.
class CharPlayerShapeDefaultFace : public CharPlayerShapeStatusFace {
public:
    void Enter(CharPlayerShape* shape, CharPlayerShapeStatus* prev) override;
    void Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) override;
};

class CharPlayerShapeDefaultRealFace : public CharPlayerShapeDefaultFace {
public:
    static CharPlayerShapeDefaultRealFace* Instance();
};

class CharPlayerShapeDefaultDreamFace : public CharPlayerShapeDefaultFace {
public:
    static CharPlayerShapeDefaultDreamFace* Instance();
};

class CharPlayerShapeSpecialFace : public CharPlayerShapeStatusFace {
public:
    static CharPlayerShapeSpecialFace* Instance();
    void Enter(CharPlayerShape* shape, CharPlayerShapeStatus* prev) override;
    void Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) override;
};

class CharPlayerShapeDefaultHand : public CharPlayerShapeStatusHand {
public:
    static CharPlayerShapeDefaultHand* Instance();
};

class CharPlayerShapeLightHand : public CharPlayerShapeStatusHand {
public:
    static CharPlayerShapeLightHand* Instance();
    void Enter(CharPlayerShape* shape, CharPlayerShapeStatus* prev) override;
    void Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) override;
};

class CharPlayerShapeDamageHand : public CharPlayerShapeStatusHand {
public:
    static CharPlayerShapeDamageHand* Instance();
    void Enter(CharPlayerShape* shape, CharPlayerShapeStatus* prev) override;
    void Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) override;
};

class CharPlayerShapeLadderHand : public CharPlayerShapeStatusHand {
public:
    static CharPlayerShapeLadderHand* Instance();
};

class CharPlayerShapeDoorHand : public CharPlayerShapeStatusHand {
public:
    static CharPlayerShapeDoorHand* Instance();
};

class CharPlayerShapeCameraHand : public CharPlayerShapeStatusHand {
public:
    static CharPlayerShapeCameraHand* Instance();
    void Enter(CharPlayerShape* shape, CharPlayerShapeStatus* prev) override;
    void Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) override;
};
