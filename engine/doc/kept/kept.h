#pragma once
// The document's handle on its kept source markup: absent, or a store shared between
// copies of the document and copied before any change (copy on write). Format readers
// create and fill it; writers of the same format look pieces up (kept_xml.h).

#include <memory>
#include <span>
#include <string_view>

namespace vellomar::doc {

class Paragraph;
struct KeptXml;

class Kept {
public:
    Kept() = default;
    // A handle on a new store (`new` is a keyword, hence the name).
    static Kept make(KeptXml store);

    // The store when there is one and it was kept from `format` (compared byte for byte).
    KeptXml const* of(std::string_view format) const;
    // The store for change, made private to this handle first when another copy shares
    // it; nothing when there is no store.
    KeptXml* get_mut();
    KeptXml const* get() const { return m_store.get(); }
    explicit operator bool() const { return m_store != nullptr; }

    // Files the markup kept under the paragraphs' edit stamps under their fingerprints
    // instead; the first paragraph of a fingerprint wins, and markup whose stamp matches
    // none of them is dropped.
    void seal(std::span<Paragraph const* const> paras);

    // Whether both handles share the very same store.
    bool shares_with(Kept const& other) const { return m_store == other.m_store; }

private:
    std::shared_ptr<KeptXml const> m_store;
};

}
