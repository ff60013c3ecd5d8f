#include "host/formfile/placeholder.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

TClass TPlaceholderComponent::ClassInfo() {
    static const TMetaClass meta("TPlaceholderComponent", TComponent::ClassInfo(), nullptr, {});
    return &meta;
}

TPlaceholderComponent::TPlaceholderComponent(TComponent* AOwner, TClass fileClass)
    : TComponent(AOwner), FClass(fileClass) {}

TClass PlaceholderClass(std::string_view className) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<TMetaClass>, std::less<>> classes;
    std::lock_guard guard(lock);
    std::string key = UpperCase(className);
    auto it = classes.find(key);
    if (it == classes.end())
        it = classes
                 .emplace(std::move(key),
                          std::make_unique<TMetaClass>(std::string(className),
                                                       TPlaceholderComponent::ClassInfo(), nullptr,
                                                       std::vector<TPropInfo>{}))
                 .first;
    return it->second.get();
}

bool IsPlaceholder(const TObject* object) {
    return dynamic_cast<const TPlaceholderComponent*>(object) != nullptr;
}
