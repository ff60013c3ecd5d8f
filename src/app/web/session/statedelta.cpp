#include "app/web/session/statedelta.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using nlohmann::json;

namespace app::web {

namespace {

json Replaced(const json& value) {
    return json{{"=", value}};
}

// The id's JSON text, without the serializer for the numbers that most ids are.
std::string KeyText(const json& id) {
    if (id.is_number_unsigned())
        return std::to_string(id.get<std::uint64_t>());
    if (id.is_number_integer())
        return std::to_string(id.get<std::int64_t>());
    return id.dump();
}

std::string KeyOf(const json& element) {
    return KeyText(element["id"]);
}

// An array whose elements are all objects with an "id" that is a number or a text, no two
// alike. Most ids are numbers, which sort faster than texts hash.
bool IsKeyed(const json& array) {
    if (array.empty())
        return false;
    std::vector<std::uint64_t> numbers;
    numbers.reserve(array.size());
    bool allNumbers = true;
    for (const json& e : array) {
        if (!e.is_object())
            return false;
        const auto id = e.find("id");
        if (id == e.end() || !(id->is_number_integer() || id->is_string()))
            return false;
        if (allNumbers && id->is_number_unsigned())
            numbers.push_back(id->get<std::uint64_t>());
        else
            allNumbers = false;
    }
    if (allNumbers) {
        std::sort(numbers.begin(), numbers.end());
        return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
    }
    std::unordered_set<std::string> seen;
    for (const json& e : array)
        if (!seen.insert(KeyOf(e)).second)
            return false;
    return true;
}

using TIndex = std::unordered_map<std::string, const json*>;

json ObjectDelta(const json& before, const json& after) {
    // Both objects keep their members sorted by key: one walk through the two sees every
    // member changed, added or removed.
    const auto& was = before.get_ref<const json::object_t&>();
    const auto& now = after.get_ref<const json::object_t&>();
    json changed = json::object();
    json removed = json::array();
    auto a = was.begin();
    auto b = now.begin();
    while (a != was.end() || b != now.end()) {
        if (b == now.end() || (a != was.end() && a->first < b->first)) {
            removed.push_back(a->first);
            ++a;
        } else if (a == was.end() || b->first < a->first) {
            changed[b->first] = Replaced(b->second);
            ++b;
        } else {
            if (json d = StateDelta(a->second, b->second); !d.is_null())
                changed[b->first] = std::move(d);
            ++a;
            ++b;
        }
    }
    if (changed.empty() && removed.empty())
        return nullptr;
    json node = {{"{", std::move(changed)}};
    if (!removed.empty())
        node["-"] = std::move(removed);
    return node;
}

// The ids in the same order, as they mostly are: element by element, no index needed.
bool SameIds(const json& before, const json& after) {
    if (before.size() != after.size())
        return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i]["id"] != after[i]["id"])
            return false;
    return true;
}

json KeyedDelta(const json& before, const json& after) {
    if (SameIds(before, after)) {
        json at = json::object();
        for (std::size_t i = 0; i < after.size(); ++i)
            if (json d = StateDelta(before[i], after[i]); !d.is_null())
                at[KeyOf(after[i])] = std::move(d);
        if (at.empty())
            return nullptr;
        return {{"[", {{"at", std::move(at)}}}};
    }
    TIndex was;
    was.reserve(before.size());
    for (const json& e : before)
        was.emplace(KeyOf(e), &e);
    bool sameOrder = before.size() == after.size();
    json ids = json::array();
    json at = json::object();
    for (std::size_t i = 0; i < after.size(); ++i) {
        const json& e = after[i];
        const std::string key = KeyOf(e);
        ids.push_back(e["id"]);
        if (sameOrder && before[i]["id"] != e["id"])
            sameOrder = false;
        const auto it = was.find(key);
        if (it == was.end())
            at[key] = Replaced(e);
        else if (json d = StateDelta(*it->second, e); !d.is_null())
            at[key] = std::move(d);
    }
    if (sameOrder && at.empty())
        return nullptr;
    json node = json::object();
    if (!sameOrder)
        node["ids"] = std::move(ids);
    if (!at.empty())
        node["at"] = std::move(at);
    return {{"[", std::move(node)}};
}

json PositionalDelta(const json& before, const json& after) {
    json at = json::object();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i >= before.size())
            at[std::to_string(i)] = Replaced(after[i]);
        else if (json d = StateDelta(before[i], after[i]); !d.is_null())
            at[std::to_string(i)] = std::move(d);
    }
    if (before.size() == after.size() && at.empty())
        return nullptr;
    json node = json::object();
    if (before.size() != after.size())
        node["n"] = after.size();
    if (!at.empty())
        node["at"] = std::move(at);
    return {{"#", std::move(node)}};
}

[[noreturn]] void Unfit(const std::string& what) {
    throw std::invalid_argument("the delta does not fit its base: " + what);
}

const json& Member(const json& node, const char* key) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_object())
        Unfit(std::string("\"") + key + "\" is not an object");
    return *it;
}

json ApplyKeyed(const json& base, const json& node) {
    if (!base.is_array())
        Unfit("an array's delta for a value that is none");
    TIndex was;
    for (const json& e : base)
        if (e.is_object() && e.contains("id"))
            was.emplace(KeyOf(e), &e);
    static const json kNoChanges = json::object();
    const json& at = node.contains("at") ? Member(node, "at") : kNoChanges;
    json ids = json::array();
    if (const auto it = node.find("ids"); it != node.end()) {
        if (!it->is_array())
            Unfit("\"ids\" is not an array");
        ids = *it;
    } else {
        for (const json& e : base)
            ids.push_back(e.is_object() ? e.value("id", json()) : json());
    }
    json out = json::array();
    for (const json& id : ids) {
        const std::string key = KeyText(id);
        const auto old = was.find(key);
        const auto change = at.find(key);
        if (change != at.end())
            out.push_back(ApplyStateDelta(old != was.end() ? *old->second : json(), *change));
        else if (old != was.end())
            out.push_back(*old->second);
        else
            Unfit("no element with the id " + key);
    }
    return out;
}

json ApplyPositional(const json& base, const json& node) {
    if (!base.is_array())
        Unfit("an array's delta for a value that is none");
    json out = base;
    if (const auto n = node.find("n"); n != node.end()) {
        if (!n->is_number_unsigned())
            Unfit("\"n\" is not a length");
        const auto length = n->get<std::size_t>();
        while (out.size() > length)
            out.erase(out.size() - 1);
        while (out.size() < length)
            out.push_back(nullptr);
    }
    if (node.contains("at"))
        for (const auto& [key, d] : Member(node, "at").items()) {
            std::size_t index = 0;
            try {
                index = std::stoul(key);
            } catch (const std::exception&) {
                Unfit("\"" + key + "\" is not an index");
            }
            if (index >= out.size())
                Unfit("the index " + key + " is past the end");
            out[index] = ApplyStateDelta(out[index], d);
        }
    return out;
}

} // namespace

json StateDelta(const json& before, const json& after) {
    if (before.is_object() && after.is_object())
        return ObjectDelta(before, after);
    if (before.is_array() && after.is_array())
        return IsKeyed(before) && IsKeyed(after) ? KeyedDelta(before, after)
                                                 : PositionalDelta(before, after);
    return before == after ? json() : Replaced(after);
}

json ApplyStateDelta(const json& base, const json& delta) {
    if (!delta.is_object())
        Unfit("a delta is an object");
    if (const auto whole = delta.find("="); whole != delta.end())
        return *whole;
    if (delta.contains("{")) {
        if (!base.is_object())
            Unfit("an object's delta for a value that is none");
        json out = base;
        for (const auto& [key, d] : Member(delta, "{").items()) {
            const auto it = out.find(key);
            out[key] = ApplyStateDelta(it != out.end() ? *it : json(), d);
        }
        if (const auto removed = delta.find("-"); removed != delta.end()) {
            if (!removed->is_array())
                Unfit("\"-\" is not an array");
            for (const json& key : *removed)
                if (key.is_string())
                    out.erase(key.get<std::string>());
        }
        return out;
    }
    if (delta.contains("["))
        return ApplyKeyed(base, Member(delta, "["));
    if (delta.contains("#"))
        return ApplyPositional(base, Member(delta, "#"));
    Unfit("no kind of delta is written " + delta.dump());
}

namespace {

// The parts a series of deltas changed: the whole ("*"), an object's members ("o"), a keyed
// array's elements ("k") and whether its order or membership changed ("ids"), or another
// array's elements by index ("p") and whether its length changed ("n").
void Touch(json& node, const json& delta) {
    if (node.contains("*") || !delta.is_object())
        return;
    if (delta.contains("{") && !node.contains("k")) {
        json& members = node["o"];
        for (const auto& [key, d] : delta["{"].items())
            Touch(members[key], d);
        if (const auto removed = delta.find("-"); removed != delta.end())
            for (const json& key : *removed)
                if (key.is_string())
                    members[key.get<std::string>()] = {{"*", true}};
        return;
    }
    if (delta.contains("#") && !node.contains("o") && !node.contains("k")) {
        const json& positional = delta["#"];
        json& elements = node["p"];
        if (elements.is_null())
            elements = json::object();
        if (positional.contains("n"))
            node["n"] = true;
        if (const auto at = positional.find("at"); at != positional.end())
            for (const auto& [key, d] : at->items())
                Touch(elements[key], d);
        return;
    }
    if (delta.contains("[") && !node.contains("o") && !node.contains("p")) {
        const json& keyed = delta["["];
        json& elements = node["k"];
        if (elements.is_null())
            elements = json::object();
        if (keyed.contains("ids"))
            node["ids"] = true;
        if (const auto at = keyed.find("at"); at != keyed.end())
            for (const auto& [key, d] : at->items())
                Touch(elements[key], d);
        return;
    }
    node = {{"*", true}};
}

json Rebuilt(const json& node, const json& now) {
    if (node.contains("o") && now.is_object()) {
        json changed = json::object();
        json removed = json::array();
        for (const auto& [key, child] : node["o"].items()) {
            if (const auto it = now.find(key); it != now.end())
                changed[key] = Rebuilt(child, *it);
            else
                removed.push_back(key);
        }
        json delta = {{"{", std::move(changed)}};
        if (!removed.empty())
            delta["-"] = std::move(removed);
        return delta;
    }
    if (node.contains("k") && now.is_array()) {
        json ids = json::array();
        json at = json::object();
        const json& elements = node["k"];
        for (const json& element : now) {
            const json& id = element.is_object() ? element.value("id", json()) : json();
            ids.push_back(id);
            if (const auto it = elements.find(id.dump()); it != elements.end())
                at[it.key()] = Rebuilt(*it, element);
        }
        json keyed = {{"at", std::move(at)}};
        if (node.contains("ids"))
            keyed["ids"] = std::move(ids);
        return {{"[", std::move(keyed)}};
    }
    if (node.contains("p") && now.is_array()) {
        json at = json::object();
        for (const auto& [key, child] : node["p"].items())
            if (const std::size_t index = std::stoul(key); index < now.size())
                at[key] = Rebuilt(child, now[index]);
        json positional = {{"at", std::move(at)}};
        if (node.contains("n"))
            positional["n"] = now.size();
        return {{"#", std::move(positional)}};
    }
    return {{"=", now}};
}

} // namespace

json DeltaSince(const json& now, const std::vector<const json*>& deltas) {
    std::vector<const json*> some;
    for (const json* delta : deltas)
        if (delta && !delta->is_null())
            some.push_back(delta);
    if (some.size() <= 1)
        return some.empty() ? json() : *some.front();
    json touched = json::object();
    for (const json* delta : some)
        Touch(touched, *delta);
    return Rebuilt(touched, now);
}

} // namespace app::web
