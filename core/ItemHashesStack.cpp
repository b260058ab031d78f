#include "core/ItemHashesStack.h"

namespace pcw {

std::size_t ItemHashesStack::ItemsCount() const {
    return pc.size() + pcCase.size() + mb.size() + cpu.size() + ram.size() + vc.size() + hdd.size() +
           ssd.size() + ps.size() + cool.size() + tg.size() + os.size() + osP.size();
}

} // namespace pcw
