#pragma once
// Where the compiler shows the errors it reports itself: in the modeller an
// `ErrorBox` at the screen centre with colour 255, which the modeller installs
// here; tests install a recorder. Without a sink nothing is shown.

#include <functional>

using ErrorBoxSink = std::function<void(const char* text)>;

void setErrorBoxSink(ErrorBoxSink sink);

// Shows `text` and returns once the user has confirmed it.
void showErrorBox(const char* text);
