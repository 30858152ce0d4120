/*
 * Turns the parts of one model package into a drawable object with its collision and, for animated
 * models, its motions. ModelDirector runs three steps in order: the first creates the object the
 * others attach to, the second adds chains, bone motion, shapes and cloth, and the third hands the
 * pointers to a manager. A piece whose data is absent stays null or has count 0. The builder keeps
 * ownership throughout, so the manager must not outlive it.
 */
#include "game/graph3d/model_builder.h"

#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/graph3d/motion_vertex.h"
#include "vantor/vantor_memory.h"

namespace {

// Gives the shared coordinate table as a console address, or 0 when the object has no usable
// table.
uint32_t TableAddress(const ModelObject* o) {
    SGDCOORDINATE* c = o->GetCoord();
    return c != nullptr ? static_cast<uint32_t>(Vantor_GetPs2Address(c)) : 0;
}

}  // namespace

NormalModelBuilder::NormalModelBuilder(const void* const* package)
    : NormalModelBuilder(package, package != nullptr ? MdlBytesFrom(*package) : 0) {}

NormalModelBuilder::NormalModelBuilder(const void* const* package, uint32_t size)
    : package_size_(size), package_(package != nullptr ? *package : nullptr) {
    // A lookup that fails leaves data null and size 0, so later steps need to test only the
    // pointer.
    auto get = [&](int part, Part& out) { out.data = MdlPk4GetPart(package, part, size, &out.size); };
    get(MDL_PART_MPK, mpk_);
    get(MDL_PART_FLGS, flgs_);
    get(MDL_PART_TPK, tpk_);
    get(MDL_PART_MONO, mono_);
    get(MDL_PART_MLT, mlt_);
    get(MDL_PART_CLD, cld_);
}

// Runs after the derived destructor, so motions and cloth are gone before the object they were
// built on.
NormalModelBuilder::~NormalModelBuilder() {
    delete result_;
    delete object_;
    delete collision_;
}

void NormalModelBuilder::BuildObject() {
    // Without a texture part the plain class is used, even if the package has a second texture
    // pack.
    if (tpk_.data == nullptr)
        object_ = new ModelObject(mpk_.data, mpk_.size, flgs_.data, flgs_.size);
    else if (mlt_.data != nullptr)
        object_ = new MultiTextureModelObject(mpk_.data, mpk_.size, flgs_.data, flgs_.size, tpk_.data, mono_.data,
                                              mlt_.data);
    else
        object_ = new TextureModelObject(mpk_.data, mpk_.size, flgs_.data, flgs_.size, tpk_.data, mono_.data);
    // Must follow the object's creation: its constructor validates the table whose address and
    // count collision receives.
    if (cld_.data != nullptr)
        collision_ = new ModelCollision(TableAddress(object_), object_->GetCoordNum(),
                                        static_cast<const MDL_CLD_HEAD*>(cld_.data), cld_.size);
}

void NormalModelBuilder::BuildMotion() { result_ = new ModelManager(object_, collision_); }

MotionModelBuilder::MotionModelBuilder(const void* const* package, void* motionPack, void* shapePack)
    : MotionModelBuilder(package, package != nullptr ? MdlBytesFrom(*package) : 0, motionPack,
                         MdlBytesFrom(motionPack), shapePack, MdlBytesFrom(shapePack)) {}

MotionModelBuilder::MotionModelBuilder(const void* const* package, uint32_t size, void* motionPack,
                                       uint32_t motionSize, void* shapePack, uint32_t shapeSize)
    : NormalModelBuilder(package, size) {
    ccs_.data = MdlPk4GetPart(package, MDL_PART_CCS, size, &ccs_.size);
    cls_.data = MdlPk4GetPart(package, MDL_PART_CLS, size, &cls_.size);
    // A null pack gets size 0 whatever size the caller passed.
    motion_ = Part{motionPack, motionPack != nullptr ? motionSize : 0};
    shape_ = Part{shapePack, shapePack != nullptr ? shapeSize : 0};
}

// Motions, shapes and cloths go before the data objects they were created from.
MotionModelBuilder::~MotionModelBuilder() {
    delete chains_;
    delete bones_;
    // Last first: the first shape of a mesh owns the rest copy the later
    // ones restore from.
    for (int i = shapeCount_ - 1; i >= 0; --i) delete shapes_[i];
    delete[] shapes_;
    for (int i = 0; i < clothCount_; ++i) delete cloths_[i];
    delete[] cloths_;
    delete bmd_;
    delete shp_;
    delete cloth_;
}

void MotionModelBuilder::BuildTexture() {
    if (object_ == nullptr) return;
    if (ccs_.data != nullptr) chains_ = new ModelCcs(TableAddress(object_), object_->GetCoordNum(), ccs_.data, ccs_.size);

    if (motion_.data != nullptr) {
        // The first motion whose skeleton fits part 0 (entry 0 when none does);
        // every entry is relocated on the way.
        const int u = object_->GetUnitNum();
        const int n = MdlPk4Count(motion_.data, motion_.size);
        int chosen = -1;
        BmdData probe;
        for (int i = 0; i < n; ++i) {
            uint32_t size = 0;
            void* e = MdlPk4Entry(motion_.data, i, motion_.size, &size);
            if (probe.SetData(e, size) == 0) continue;
            // With 22 units, a motion of 20 bones fits. Testing chosen keeps the first match while
            // the loop goes on through the remaining entries.
            if (chosen < 0 && probe.GetBoneNum() == u - 2) chosen = i;
        }
        if (chosen < 0) chosen = 0;
        uint32_t size = 0;
        void* e = MdlPk4Entry(motion_.data, chosen, motion_.size, &size);
        bmd_ = new BmdData(e, size);
        bones_ = new BmdMotion(object_, bmd_, motion_.data, motion_.size);
    }

    if (shape_.data != nullptr) {
        shp_ = new ShpData(shape_.data, shape_.size);
        const int n = shp_->GetNum();
        if (n > 0) {
            shapes_ = new ShpMotion*[n];
            shapeCount_ = n;
            // Holds, per mesh, what SetVertexBuf last returned, so each valid shape receives the
            // result of the previous one on its mesh, or null if it is the first.
            float (*table[256])[4] = {};
            for (int i = 0; i < n; ++i) {
                const uint8_t* r = shp_->GetMot(i);
                const int type = r != nullptr ? shp_->GetType(i) : -1;
                ShpMotion* s = type == 1 ? new ShpPhysicsMotion() : new ShpMotion();
                // Stored before validation, so slot numbers match the pack's and a shape that
                // fails is still deleted.
                shapes_[i] = s;
                s->Init(object_, shp_, i);
                if (!s->Valid()) continue;
                const int mesh = s->GetMeshNo();
                table[mesh] = s->SetVertexBuf(table[mesh]);
                // Type 1 shapes start playing at build time; the others wait for a later request.
                if (type == 1) s->Play(0, 0, 0, 0.0f, 1.0f);
            }
        }
    }

    if (cls_.data != nullptr) {
        cloth_ = new ClothData(cls_.data, cls_.size);
        const int n = cloth_->GetNum();
        if (n >= 1) {
            cloths_ = new ClothMotion*[n];
            clothCount_ = n;
            for (int i = 0; i < n; ++i) {
                cloths_[i] = new ClothMotion();
                cloths_[i]->Init(object_, cloth_, 0, i);
            }
        }
    }
}

void MotionModelBuilder::BuildMotion() {
    result_ = new MotionModelManager(object_, chains_, collision_, bones_, shapes_, static_cast<short>(shapeCount_),
                                     cloths_, static_cast<short>(clothCount_));
}

// Run it once per builder, since the steps store new objects over the old pointers. A
// NormalModelBuilder has an empty texture step.
void ModelDirector::Construct() {
    builder_->BuildObject();
    builder_->BuildTexture();
    builder_->BuildMotion();
}
