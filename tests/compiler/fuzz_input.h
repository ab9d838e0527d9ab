#pragma once
// One input of the fuzz target and of the bounded fuzz test: the bytes up to
// the first zero byte are the world file, the rest an include file "A.WLD";
// both passes run over them and the scene is freed again. An input that
// starts with '#' is given to the compile pass alone, as a statement file.

#include <cstddef>
#include <cstdint>

void runPassesOnInput(const uint8_t* data, size_t size);
