#pragma once
// Long work that tells how far it has got, and that can be stopped on the way.
#include <cstdint>

class TProgress {
 public:
  virtual ~TProgress() = default;
  // Done of Total units of the work are done (0 <= Done <= Total, Total > 0).
  // Called now and then on the thread that does the work; it stops the work
  // by throwing (EAbort when the user stopped it), and the work then leaves
  // everything as it was before it began.
  virtual void Report(std::int64_t Done, std::int64_t Total) = 0;
};

// One stage of a larger work: its progress passed on as the share of the
// whole from From to To thousandths. Whole may be null (nobody listens).
class TProgressStage : public TProgress {
 public:
  TProgressStage(TProgress* Whole, int From, int To) : FWhole(Whole), FFrom(From), FTo(To) {}
  void Report(std::int64_t Done, std::int64_t Total) override {
    if (FWhole != nullptr && Total > 0) FWhole->Report(FFrom + (FTo - FFrom) * Done / Total, 1000);
  }

 private:
  TProgress* FWhole;
  std::int64_t FFrom;
  std::int64_t FTo;
};
