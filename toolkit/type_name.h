#pragma once
// Readable C++ type names for log lines ("QuorTools::ObjectPool").

#include <string>
#include <typeinfo>

namespace QuorTools {

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return DemangledName(typeid(T));
}

}  // namespace QuorTools
