#pragma once

// How the container tells providers apart. A plain provider is known by its own address;
// a member of a family by the family's address and its key, compared by value, so two
// calls of a family with equal keys reach the same state.

#include <QString>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace tessarin::state {

// The text a family key gives in a provider's diagnostic name, as in
// "storageModeProvider(regulationNotes)". Key types can add an overload of
// `describeFamilyKey` in their own namespace.
inline QString describeFamilyKey(QString const& key) { return key; }
inline QString describeFamilyKey(std::string const& key) { return QString::fromStdString(key); }
template <typename K>
requires std::is_arithmetic_v<K> QString describeFamilyKey(K key) { return QString::number(key); }
template <typename K>
requires std::is_enum_v<K> QString describeFamilyKey(K key) { return QString::number(static_cast<long long>(key)); }

namespace detail {

    struct FamilyArgBase {
        virtual ~FamilyArgBase() = default;
        virtual bool equals(FamilyArgBase const& other) const = 0;
        virtual std::size_t hash() const = 0;
        virtual QString describe() const = 0;
    };

    template <typename K>
    concept HashableKey = std::equality_comparable<K> && requires(K const& k)
    {
        {
            std::hash<K> {}(k)
            } -> std::convertible_to<std::size_t>;
    };

    template <HashableKey K> struct FamilyArg final : FamilyArgBase {
        explicit FamilyArg(K k)
            : key(std::move(k))
        {
        }
        bool equals(FamilyArgBase const& other) const override
        {
            auto const* o = dynamic_cast<FamilyArg const*>(&other);
            return o && o->key == key;
        }
        std::size_t hash() const override { return std::hash<K> {}(key); }
        QString describe() const override { return describeFamilyKey(key); }
        K key;
    };

} // namespace detail

struct ProviderKey {
    void const* origin = nullptr;
    std::shared_ptr<detail::FamilyArgBase const> arg; // none for a provider outside a family

    friend bool operator==(ProviderKey const& a, ProviderKey const& b)
    {
        if (a.origin != b.origin || bool(a.arg) != bool(b.arg))
            return false;
        return !a.arg || a.arg->equals(*b.arg);
    }
};

struct ProviderKeyHash {
    std::size_t operator()(ProviderKey const& k) const
    {
        std::size_t h = std::hash<void const*> {}(k.origin);
        if (k.arg)
            h ^= k.arg->hash() + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

} // namespace tessarin::state
