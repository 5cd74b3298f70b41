#pragma once

#include "screens/common/SectionEditor.h"

namespace reten {

// Registers the editor of every screen the product's sections name
// (productCatalogue().screens()), the one registration the application and
// the tests share.
void registerProductEditors(EditorRegistry &editors);

} // namespace reten
