#pragma once
#include "calc/nombre.hpp"
