/*
 * Builds the column definitions of schema upgrades; the array owns each definition through a
 * unique pointer.
 */
#include "database/FieldDefinition.h"

CFieldDefinition::CFieldDefinition(const QString& name, int type, int size) : type_(type), size_(size) {
    SetName(name);
}

void CFieldDefinition::SetName(const QString& name) {
    // A name longer than 27 characters keeps only its first 27.
    name_ = name.left(kMaxNameLength);
}

void CFieldDefinitionArray::Add(const QString& name, int type, int size) {
    fields_.push_back(std::make_unique<CFieldDefinition>(name, type, size));
}
