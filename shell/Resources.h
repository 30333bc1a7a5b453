#pragma once

#include <QtGlobal>

// The pictures are compiled into the UI library, a static library: they are
// linked in only when someone asks for them.
inline void InitQuorvantResources() {
    Q_INIT_RESOURCE(quorvant);
}
