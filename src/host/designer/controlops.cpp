#include "host/designer/controlops.h"

// Until the component library has controls, every designed component is non-visual.
namespace host::controlops {

bool IsControl(const TObject*) {
    return false;
}
bool IsContainer(const TObject*) {
    return false;
}
TComponent* ParentOf(TComponent*) {
    return nullptr;
}
bool AcceptsControls(const TComponent*) {
    return false;
}
bool IsRootClass(const TMetaClass*) {
    return false;
}
void Place(TComponent*, TComponent*, int, int, int, int) {}
int ChildCount(TObject*) {
    return 0;
}
TComponent* Child(TObject*, int) {
    return nullptr;
}
void BringToFront(TComponent*) {}

} // namespace host::controlops
