#include "app/web/session/windowcache.h"

#include "platform/controls/form.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace app::web {

namespace {

[[noreturn]] void Stale(const TCustomForm& form, const char* part) {
    std::fprintf(stderr,
                 "zivuzed: the kept %s of the window %s (%s) is not what it shows now: a change "
                 "moved no paint generation\n",
                 part, form.Name().c_str(), form.ClassName().c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace

const TWindowParts& TWindowCache::Parts(const TCustomForm& form, TWindowKey key,
                                        const TMake& make) {
    TEntry& entry = FEntries[form.LiveId()];
    entry.Asked = true;
    if (entry.Parts.SvgKey.empty() || !(entry.Key == key)) {
        entry.Parts = make();
        entry.Key = std::move(key);
        return entry.Parts;
    }
    if (FCheck) {
        const TWindowParts fresh = make();
        if (fresh.Svg != entry.Parts.Svg)
            Stale(form, "picture");
        if (fresh.Fragments != entry.Parts.Fragments)
            Stale(form, "fragments");
        if (fresh.Controls != entry.Parts.Controls)
            Stale(form, "controls");
    }
    return entry.Parts;
}

void TWindowCache::Sweep() {
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        if (!it->second.Asked) {
            it = FEntries.erase(it);
            continue;
        }
        it->second.Asked = false;
        ++it;
    }
}

} // namespace app::web
