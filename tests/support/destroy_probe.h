// Watching an exception object end: the probe sets the object's DestroyNotify, which the
// destructor calls first, and tells whether it was called for that object with the probe's context.
#pragma once

#include "funcplug.h"

namespace testing_support {

class DestroyProbe {
public:
    explicit DestroyProbe(funcplug_exception* object) : object_(object) {
        notified_object = nullptr;
        notified_context = nullptr;
        object->DestroyNotify = [](void* context, void* notified) {
            notified_context = context;
            notified_object = notified;
        };
        object->DestroyNotifyContext = this;
    }
    // After the object has ended: its destructor called DestroyNotify for it.
    bool Notified() const { return notified_object == object_ && notified_context == this; }

private:
    static inline void* notified_object = nullptr;
    static inline void* notified_context = nullptr;
    const funcplug_exception* object_;
};

}  // namespace testing_support
