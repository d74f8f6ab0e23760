#pragma once
// Dictionaries keyed by enemy state that an object template can carry: stored as two parallel
// arrays (m_keys, m_values) and rebuilt from them after loading.
#include <map>
#include <string>
#include <vector>

#include "enemies/EnemyEnums.hpp"

namespace qm {

template <typename K, typename V>
class SerializableDictionary : public std::map<K, V> {
public:
    std::vector<K> m_keys;
    std::vector<V> m_values;

    // Before storing: the arrays from the dictionary.
    void OnBeforeSerialize() {
        m_keys.clear();
        m_values.clear();
        for (const auto& [k, v] : *this) {
            m_keys.push_back(k);
            m_values.push_back(v);
        }
    }
    // After loading: the dictionary from the arrays; a key without a value is dropped, a
    // repeated key keeps its first value.
    void OnAfterDeserialize() {
        this->clear();
        const size_t n = std::min(m_keys.size(), m_values.size());
        for (size_t i = 0; i < n; ++i) this->emplace(m_keys[i], m_values[i]);
    }
};

class ObjString : public SerializableDictionary<EnemyState, std::string> {};
class ObjListString : public SerializableDictionary<EnemyState, std::vector<std::string>> {};

}  // namespace qm
