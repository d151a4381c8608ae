#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ServiceEvent.h"

namespace sp {
namespace {

TEST(ServiceEventTest, AHandlerRemovedDuringADeliveryIsNotCalledLaterInIt) {
  ServiceEvent<std::string> event;
  std::vector<std::string> calls;
  Subscription second;
  Subscription first = event.Subscribe([&](const std::string& s) {
    calls.push_back("first " + s);
    second.Cancel();  // as a component destroyed by an earlier handler would
  });
  second = event.Subscribe([&](const std::string& s) { calls.push_back("second " + s); });
  event.Invoke("a");
  event.Invoke("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"first a", "first b"}));
  EXPECT_EQ(event.Count(), 1u);
}

TEST(ServiceEventTest, ASubscriptionMayOutliveItsEvent) {
  auto event = std::make_unique<ServiceEvent<int>>();
  int calls = 0;
  Subscription s = event->Subscribe([&](const int&) { ++calls; });
  event->Invoke(1);
  event.reset();  // the service was replaced
  s.Cancel();     // and the listener goes later: nothing to reach, nothing freed twice
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.Active());
}

}  // namespace
}  // namespace sp
