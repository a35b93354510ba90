/*
 * Expands the shared field list into one plain assignment per field.
 */
#include "services/staticV.h"

void staticV::resetForTests() {
#define FENWISP_STATICV_RESET(type, name, init) name = init;
    FENWISP_STATICV_FIELDS(FENWISP_STATICV_RESET)
#undef FENWISP_STATICV_RESET
}
