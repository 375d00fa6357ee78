#include "certificates/szamitas.hpp"
