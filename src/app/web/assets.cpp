/*
 * Finds a page asset by exact path, scanning the asset table.
 */
#include "app/web/assets.h"

namespace app::web {

const TAsset* FindAsset(std::string_view path) {
    for (const TAsset& asset : Assets())
        if (asset.Path == path)
            return &asset;
    return nullptr;
}

} // namespace app::web
