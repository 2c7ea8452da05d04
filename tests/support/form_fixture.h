// A fresh form over the fake platform, for tests.
#pragma once

#include <memory>

#include "app/lunko_u.h"
#include "testkit/fake_platform.h"
#include "gfx/resources.h"

namespace marovane::testing {

struct FormFixture {
  FakePlatform plat;
  std::unique_ptr<TMarovaneFm> fm;

  explicit FormFixture(const ResourceStore& res = EmbeddedResources())
      : fm(std::make_unique<TMarovaneFm>(plat, res)) {}
  TMarovaneFm& operator*() { return *fm; }
  TMarovaneFm* operator->() { return fm.get(); }
};

// An event that carries nothing but its type (a notice from the platform).
inline Event Notice(Event::Type t) {
  Event e;
  e.type = t;
  return e;
}

}  // namespace marovane::testing
