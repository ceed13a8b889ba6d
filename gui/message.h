#pragma once
// What screens, dialogs and picture sets tell their owners: a number and the picture set that sends it
// (null from a screen or dialog that ends).
class CPicturesSet;

class CMessage {
 public:
  virtual void OnMessage(int message, CPicturesSet* sender) = 0;
  virtual ~CMessage() = default;
};
