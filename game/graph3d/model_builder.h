// Builders that turn a model package (and, for animated models, a motion
// pack and a shape pack) into a model object, its collision, point chains,
// motions, shape morphs and cloth, and a model manager. The owner keeps the
// builder as long as the model lives: deleting it deletes everything built.
//
// Every pack is used within its size: the forms without sizes take them
// from the file-cache buffers that hold the packs (MdlBytesFrom).
#pragma once

#include <cstdint>

class ModelObject;
class ModelManager;
class ModelCollision;
class ModelCcs;
class BmdMotion;
class BmdData;
class ShpMotion;
class ShpData;
class ClothMotion;
class ClothData;

class ModelBuilder {
public:
    virtual ~ModelBuilder() = default;
    virtual void BuildObject() {}
    virtual void BuildTexture() {}
    virtual void BuildMotion() {}
    virtual ModelManager* GetResult() { return nullptr; }
};

class NormalModelBuilder : public ModelBuilder {
public:
    explicit NormalModelBuilder(const void* const* package);
    NormalModelBuilder(const void* const* package, uint32_t size);
    ~NormalModelBuilder() override;
    NormalModelBuilder(const NormalModelBuilder&) = delete;
    NormalModelBuilder& operator=(const NormalModelBuilder&) = delete;

    void BuildObject() override;
    void BuildMotion() override;
    ModelManager* GetResult() override { return result_; }

    ModelObject* GetObject() const { return object_; }
    ModelCollision* GetCollision() const { return collision_; }

protected:
    struct Part {
        void* data = nullptr;
        uint32_t size = 0;
    };
    ModelManager* result_ = nullptr;
    ModelObject* object_ = nullptr;
    Part mpk_, flgs_, tpk_, mono_, mlt_;
    ModelCollision* collision_ = nullptr;
    Part cld_;
    uint32_t package_size_ = 0;
    const void* package_ = nullptr;
};

class MotionModelBuilder : public NormalModelBuilder {
public:
    MotionModelBuilder(const void* const* package, void* motionPack, void* shapePack);
    MotionModelBuilder(const void* const* package, uint32_t size, void* motionPack, uint32_t motionSize,
                       void* shapePack, uint32_t shapeSize);
    ~MotionModelBuilder() override;

    void BuildTexture() override;
    void BuildMotion() override;

    ModelCcs* GetCcs() const { return chains_; }
    BmdMotion* GetBoneMotion() const { return bones_; }
    int GetShapeNum() const { return shapeCount_; }
    ShpMotion* GetShape(int i) const { return i >= 0 && i < shapeCount_ ? shapes_[i] : nullptr; }
    int GetClothNum() const { return clothCount_; }
    ClothMotion* GetCloth(int i) const { return i >= 0 && i < clothCount_ ? cloths_[i] : nullptr; }

private:
    ModelCcs* chains_ = nullptr;
    BmdMotion* bones_ = nullptr;
    ShpMotion** shapes_ = nullptr;
    int shapeCount_ = 0;
    ClothMotion** cloths_ = nullptr;
    int clothCount_ = 0;
    BmdData* bmd_ = nullptr;
    ShpData* shp_ = nullptr;
    ClothData* cloth_ = nullptr;
    Part ccs_, motion_, shape_, cls_;
};

class ModelDirector {
public:
    explicit ModelDirector(ModelBuilder* builder) : builder_(builder) {}
    void Construct();

private:
    ModelBuilder* builder_;
};
