/*
 * Shared helpers for planes and rays, weighted choice, clearing child objects, number and time
 * text, and text files. The mouse lookup rests on Plane::Raycast; the rest can be called in any
 * order. Failures differ: parsing and saving log an error, while loading throws.
 */
#include "toolkit/helpers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "engine/assets/assets.h"
#include "toolkit/object_pool.h"
#include "toolkit/text_format.h"

namespace QuorTools {

// Points p on the plane satisfy dot(normal, p) + distance = 0. The distance is computed from the
// normalised member, so normal must be declared before it in the class.
Plane::Plane(const glm::vec3& inNormal, const glm::vec3& inPoint)
    : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

Plane::Plane(const glm::vec3& inNormal, float d) : normal(glm::normalize(inNormal)), distance(d) {}

bool Plane::Raycast(const engine::Ray& ray, float& enter) const {
  float along = glm::dot(ray.direction, normal);
  // For the plane y = 2 (normal up, distance -2), a ray from y = 5 straight down gives along = -1,
  // from = -3 and enter = 3.
  float from = -glm::dot(ray.origin, normal) - distance;
  if (std::abs(along) < 1e-6f) {
    enter = 0.0f;
    return false;
  }
  enter = from / along;
  // A plane behind the origin returns false but still leaves its negative distance in enter.
  return enter > 0.0f;
}

int Helpers::RandomByWeight(const std::vector<float>& weights) {
  float total = 0.0f;
  for (float w : weights) total += w;
  float r = total * engine::Random::value();
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // With weights 1 and 3 and r = 2.5, the first step leaves 1.5, which is below 3, so index 1 is
    // chosen.
    if (r < weights[i]) return static_cast<int>(i);
    r -= weights[i];
  }
  // Catches a draw equal to the total and rounding leftovers; an empty list gives -1.
  return static_cast<int>(weights.size()) - 1;
}

void Helpers::DestroyAllChilds(engine::Transform* parent) {
  if (!parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(&parent->GetChild(i)->gameObject());
}

void Helpers::DestroyImmediateAllChilds(engine::Transform* parent) {
  if (!parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    parent->gameObject().engine().DestroyNow(&parent->GetChild(i)->gameObject());
  }
}

void Helpers::RecycleAllChilds(engine::GameObject* parent) {
  if (!parent) return;
  // Counting down keeps the remaining indices valid if recycling removes the child from the list.
  for (int i = static_cast<int>(parent->children().size()) - 1; i >= 0; --i) {
    ObjectPool::Recycle(parent->children()[static_cast<std::size_t>(i)]);
  }
}

bool Helpers::GetMousePostionOnPlane(const engine::Ray& ray, const Plane& plane, glm::vec3& point) {
  float enter = 0.0f;
  if (plane.Raycast(ray, enter)) {
    point = ray.GetPoint(enter);
    return true;
  }
  point = glm::vec3(0.0f);
  return false;
}

glm::vec2 Helpers::PerpendicularVector(const glm::vec2& direction, const glm::vec2& point) {
  return {point.x - direction.y, direction.x + point.y};
}

float Helpers::ParseFloatWithPoint(const std::string& text) {
  std::string s = text;
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
  if (begin < end && s[begin] == '+') ++begin;
  std::string_view number(s.data() + begin, end - begin);
  // Only digits, one point, a sign and an exponent: no "inf", "nan" or hexadecimal forms.
  std::size_t first = number.empty() || number[0] != '-' ? 0 : 1;
  bool ok = first < number.size() && (std::isdigit(static_cast<unsigned char>(number[first])) || number[first] == '.');
  float value = 0.0f;
  if (ok) {
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // Text left over after the number, as in 1.5x, fails the whole parse.
    ok = ec == std::errc() && ptr == number.data() + number.size();
  }
  if (!ok) {
    engine::Log::Error("Fail to parse: ", text);
    return 0.0f;
  }
  return value;
}

float Helpers::Round(float value, int digits) {
  float scale = std::pow(10.0f, static_cast<float>(digits));
  // The cast cuts toward zero: 2.79 with one digit becomes 27, then 2.7.
  return static_cast<float>(static_cast<int>(value * scale)) / scale;
}

std::string Helpers::FormatTime(float seconds) {
  int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return Format("{0:00}:{1:00}", minutes, rest);
}

long long Helpers::Fibonacci(int n) {
  // Both 0 and 1 give 1, so n = 5 gives 8.
  if (n <= 1) return 1;
  return Fibonacci(n - 1) + Fibonacci(n - 2);
}

void Helpers::SaveStringToFile(const std::string& path, const std::string& text) {
  std::filesystem::path file = std::filesystem::path(engine::Assets::DataRoot()) / path;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) engine::Log::Error("SaveStringToFile: cannot write ", file.string());
}

std::string Helpers::LoadFileToString(const std::string& path) {
  // Extensions are tried in this order, and the first asset found wins.
  for (const char* extension : {"", ".txt", ".json", ".xml"}) {
    if (auto text = engine::Assets::ReadText(path + extension)) return *text;
  }
  throw std::runtime_error("LoadFileToString: no text asset at " + path);
}

}  // namespace QuorTools
