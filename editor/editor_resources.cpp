/*
 * Registers the built-in resources on the first call, from a function outside the namespace
 * because Q_INIT_RESOURCE cannot be used inside one.
 */
#include "editor_resources.h"

#include <QtGlobal>

static void register_editor_resources() { Q_INIT_RESOURCE(editor); }

namespace cvx {

void init_editor_resources() {
    static const bool once = (register_editor_resources(), true);
    (void)once;
}

}  // namespace cvx
