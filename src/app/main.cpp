#include "platform/core/log.hpp"

int main() {
    qe::Log("quillo");
    return 0;
}
