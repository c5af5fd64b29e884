/*
 * Maps each progress kind to a string literal, so the returned pointer stays valid for the whole
 * run and needs no freeing.
 */
#include "src/hotupdate/install/ZipProgressKind.h"

namespace vornel::game {

const char* ZipProgressKindName(ZipProgressKind kind) {
    switch (kind) {
        case ZipProgressKind::BeforeExtractEntry: return "BeforeExtractEntry";
        case ZipProgressKind::AfterExtractEntry: return "AfterExtractEntry";
        case ZipProgressKind::AfterExtractAll: return "AfterExtractAll";
    }
    return "Unknown";
}

}  // namespace vornel::game
