#include "certificates/szamkiiras.hpp"
