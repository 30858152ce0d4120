// A holder of one object made on demand, released with the other held
// objects when the game system ends.
#pragma once

#include "game/common/proc_ctl.h"

template <class T>
class CClassPtr : public CProcCtl {
public:
    CClassPtr() = default;
    ~CClassPtr() override { delete ptr_; }

    // Deletes the held object.
    int Release() override {
        delete ptr_;
        ptr_ = nullptr;
        return 0;
    }
    // Deletes the held object and makes a new one.
    T* Create() {
        Release();
        ptr_ = new T();
        return ptr_;
    }
    T* Get() const { return ptr_; }

private:
    T* ptr_ = nullptr;
};
