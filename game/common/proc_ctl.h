// Objects that live in one global list and are released together when the
// game system ends.
#pragma once

class CProcCtl {
public:
    CProcCtl();  // appends to the list
    virtual ~CProcCtl();  // unlinks
    CProcCtl(const CProcCtl&) = delete;
    CProcCtl& operator=(const CProcCtl&) = delete;

    // The base does nothing; an override must leave the object in the list.
    virtual int Release();

    CProcCtl* next = nullptr;
};

extern CProcCtl* proc_ctl_list;

// Release() on every object that overrides it, in list order.
void ProcCtlReleaseAll();
