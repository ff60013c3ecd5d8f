#pragma once
// Event types shared by components and controls.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// An event member that costs one pointer while no handler was ever set, as on most of a form's
// controls; it is assigned, tested, called and copied as the std::function F it holds.
// A handler may clear or replace its own event while it runs, as with F itself: the slot keeps
// its F once made, so the object being called is never freed under it.
template <class F> class TEventSlot {
public:
    TEventSlot() = default;
    TEventSlot(const TEventSlot& Other) { *this = Other.Handler(); }
    TEventSlot& operator=(const TEventSlot& Other) {
        if (this != &Other)
            *this = F(Other.Handler());
        return *this;
    }
    TEventSlot(TEventSlot&&) noexcept = default;
    TEventSlot& operator=(TEventSlot&&) noexcept = default;

    template <class G>
    requires(!std::same_as<std::remove_cvref_t<G>, TEventSlot> &&
             std::constructible_from<F, G>) TEventSlot&
    operator=(G&& Handler) {
        F made(std::forward<G>(Handler));
        if (FHandler)
            *FHandler = std::move(made);
        else if (made)
            FHandler = std::make_unique<F>(std::move(made));
        return *this;
    }

    explicit operator bool() const { return FHandler && *FHandler; }
    friend bool operator==(const TEventSlot& Slot, std::nullptr_t) { return !Slot; }

    // An empty F when none is set.
    const F& Handler() const { return FHandler ? *FHandler : Empty(); }
    operator const F&() const { return Handler(); }
    // For code that holds the event as an F& (to set it later, or to wrap it); the slot makes
    // its F then.
    operator F&() {
        if (!FHandler)
            FHandler = std::make_unique<F>();
        return *FHandler;
    }

    // Raises std::bad_function_call when no handler is set, as F does.
    template <class... A> auto operator()(A&&... Args) const {
        return Handler()(std::forward<A>(Args)...);
    }

private:
    static const F& Empty() {
        static const F none;
        return none;
    }
    std::unique_ptr<F> FHandler;
};
