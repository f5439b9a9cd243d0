#pragma once
// The editor's built-in pictures (":/corvatex/..."): corvatex.png (the program
// icon), info.gif (the about and database-information picture), about.gif and
// splash.gif. They live in a static library, so they are registered explicitly.

namespace cvx {

void init_editor_resources();

}  // namespace cvx
