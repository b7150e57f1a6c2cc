#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace testing_support {

// One entry of a category list: its text and stored index.
using CategoryEntry = std::pair<QString, int>;

// Fills the eight categories of an attribute or keyword pack: label N is `labelFormat` with N for
// "%1", and every category holds the entries in the order given.
template <typename Pack>
void FillCategories(Pack& pack, const QString& labelFormat, const std::vector<CategoryEntry>& entries) {
    using Entry = typename Pack::Element;
    pack.GetLabels().clear();
    for (int category = 1; category <= 8; ++category) {
        pack.GetLabels() << labelFormat.arg(category);
        for (const auto& [text, index] : entries) {
            auto entry = std::make_unique<Entry>();
            entry->text = text;
            entry->index = index;
            entry->category = category;
            pack.Add(category, std::move(entry));
        }
    }
}

} // namespace testing_support
