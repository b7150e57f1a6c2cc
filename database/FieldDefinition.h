#pragma once

#include <QString>
#include <memory>
#include <vector>

// One column that a schema upgrade adds: its name (at most 27 characters; a longer name is cut),
// its ADO data type (ado::adInteger, adDate, adBoolean, adVarWChar, ...) and its defined size
// (characters for text types, 0 for fixed-size types).
class CFieldDefinition {
public:
    static constexpr int kMaxNameLength = 27;

    CFieldDefinition() = default;
    CFieldDefinition(const QString& name, int type, int size);

    void SetName(const QString& name);
    QString GetName() const { return name_; }
    void SetType(int type) { type_ = type; }
    int GetType() const { return type_; }
    void SetSize(int size) { size_ = size; }
    int GetSize() const { return size_; }

private:
    QString name_;
    int type_ = 0;
    int size_ = 0;
};

// The columns one upgrade adds to one table, in the order they are appended.
class CFieldDefinitionArray {
public:
    struct Row {
        const char* name;
        int type;
        int size;
    };

    CFieldDefinitionArray() = default;
    // Built from a constant table of (name, type, size) rows.
    template <std::size_t N>
    explicit CFieldDefinitionArray(const Row (&rows)[N]) {
        for (const Row& row : rows)
            Add(QString::fromLatin1(row.name), row.type, row.size);
    }

    void Add(const QString& name, int type, int size);
    void RemoveAll() { fields_.clear(); }
    int GetSize() const { return static_cast<int>(fields_.size()); }
    const CFieldDefinition& GetAt(int index) const { return *fields_[static_cast<std::size_t>(index)]; }

    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    std::vector<std::unique_ptr<CFieldDefinition>> fields_;
};
