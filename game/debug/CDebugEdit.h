// A tree of named objects that developer tools edit: every object has a
// name and a parent; a root owns a list of children and deletes them with
// itself. The edit operations do nothing here; editable items override them.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

class IEditObject {
public:
    IEditObject() = default;
    IEditObject(const IEditObject&) = delete;
    IEditObject& operator=(const IEditObject&) = delete;
    virtual ~IEditObject() = default;

    virtual bool IsItem() = 0;
    // The value as text; null when the object has none.
    virtual const char* ValueString() { return nullptr; }
    virtual void Inc(int /*step*/) {}
    virtual void Inc(float /*amount*/, int /*step*/) {}
    virtual void Dec(int /*step*/) {}
    virtual void Dec(float /*amount*/, int /*step*/) {}
    virtual void Clear() {}
    // The kind of object as text; null when it has none.
    virtual const char* TypeString() { return nullptr; }
    virtual const std::type_info& TypeInfo() { return typeid(void); }

    const std::string& Name() const { return m_name; }
    IEditObject* Parent() const { return m_parent; }

protected:
    std::string m_name;
    IEditObject* m_parent = nullptr;
};

class CEditRoot : public IEditObject {
public:
    // An unnamed root, its own parent.
    CEditRoot();
    CEditRoot(const char* name, IEditObject* parent);
    ~CEditRoot() override;

    bool IsItem() override { return false; }
    // Deletes every child.
    void Clear() override;
    const char* TypeString() override { return "Root"; }

    // Names the root; always true.
    bool Create(const char* name);
    // A new child root named printf-style (at most 255 characters), owned
    // by this one.
    CEditRoot* AddRoot(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The index-th child (from 0, in list order) named exactly `name`;
    // null when there is none.
    IEditObject* GetObject(const char* name, int index) const;

    const std::vector<IEditObject*>& Children() const { return m_children; }

private:
    std::vector<IEditObject*> m_children;
};
