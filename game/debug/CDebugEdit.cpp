/*
 * Builds a tree of named edit nodes in which each CEditRoot owns the children it lists and deletes
 * them in Clear.
 */
#include "game/debug/CDebugEdit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// A default-built node is its own parent, so a walk up the tree must stop there and not wait for
// null.
CEditRoot::CEditRoot() { m_parent = this; }

CEditRoot::CEditRoot(const char* name, IEditObject* parent) {
    m_name = name ? name : "";
    m_parent = parent;
}

CEditRoot::~CEditRoot() { Clear(); }

void CEditRoot::Clear() {
    for (IEditObject* child : m_children) delete child;
    m_children.clear();
}

bool CEditRoot::Create(const char* name) {
    m_name = name ? name : "";
    return true;
}

CEditRoot* CEditRoot::AddRoot(const char* format, ...) {
    char name[256] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        // Names longer than 255 characters are cut to fit the buffer.
        std::vsnprintf(name, sizeof name, format, args);
        va_end(args);
    }
    auto* child = new CEditRoot(name, this);
    m_children.push_back(child);
    return child;
}

IEditObject* CEditRoot::GetObject(const char* name, int index) const {
    if (!name || index < 0) return nullptr;
    for (IEditObject* child : m_children) {
        if (child->Name() != name) continue;
        // index counts only children with this name: 0 is the first match, 1 the second.
        if (index-- == 0) return child;
    }
    return nullptr;
}
