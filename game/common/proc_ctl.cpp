#include "game/common/proc_ctl.h"

CProcCtl* proc_ctl_list = nullptr;

CProcCtl::CProcCtl() {
    CProcCtl** link = &proc_ctl_list;
    while (*link != nullptr) link = &(*link)->next;
    *link = this;
}

CProcCtl::~CProcCtl() {
    for (CProcCtl** link = &proc_ctl_list; *link != nullptr; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            return;
        }
    }
}

int CProcCtl::Release() { return 0; }

void ProcCtlReleaseAll() {
    // The base Release does nothing, so calling it for every object is the
    // same as calling only the overrides.
    for (CProcCtl* p = proc_ctl_list; p != nullptr;) {
        p->Release();
        p = p->next;
    }
}
