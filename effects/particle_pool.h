#pragma once
// A fixed-capacity pool of records linked by 16-bit indices: a used list (oldest first) and a free list,
// each between two sentinel records. Storage is allocated by Init only; Alloc and Free never allocate.
// Used by sprite particles, beams and trail ribbons.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T>
class ParticlePool {
 public:
  // One record: the two links, then the payload.
  struct Record {
    uint16_t prev;
    uint16_t next;
    T payload;
  };

  // The largest capacity whose four sentinels still have 16-bit indices.
  static constexpr uint32_t kMaxCapacity = 0xFFFFu - 3u;

  // Sizes the storage to capacity + 4 records and threads every record into the free list; false (and an
  // empty pool of capacity 0) when capacity is above kMaxCapacity.
  bool Init(uint32_t capacity) {
    if (capacity > kMaxCapacity) {
      Release();
      return false;
    }
    capacity_ = capacity;
    records_.assign(capacity + 4, Record{});
    Clear();
    return true;
  }

  // Every record back in the free list, in index order; the storage is kept.
  void Clear() {
    if (records_.empty()) return;
    usedHead_ = static_cast<uint16_t>(capacity_);
    usedTail_ = static_cast<uint16_t>(capacity_ + 1);
    freeHead_ = static_cast<uint16_t>(capacity_ + 2);
    freeTail_ = static_cast<uint16_t>(capacity_ + 3);
    Link(usedHead_, usedTail_);
    uint16_t last = freeHead_;
    for (uint32_t i = 0; i < capacity_; ++i) {
      Link(last, static_cast<uint16_t>(i));
      last = static_cast<uint16_t>(i);
    }
    Link(last, freeTail_);
    records_[usedHead_].prev = usedHead_;
    records_[usedTail_].next = usedTail_;
    records_[freeHead_].prev = freeHead_;
    records_[freeTail_].next = freeTail_;
    count_ = 0;
  }

  // Frees the storage; the pool then has capacity 0.
  void Release() {
    std::vector<Record>().swap(records_);
    capacity_ = 0;
    count_ = 0;
  }

  // The first free record, appended as the newest used one; null when the pool is full. The payload keeps
  // whatever it held; the caller fills it.
  T* Alloc() {
    if (count_ >= capacity_) return nullptr;
    const uint16_t i = records_[freeHead_].next;
    Unlink(i);
    Link(records_[usedTail_].prev, i);
    Link(i, usedTail_);
    ++count_;
    return &records_[i].payload;
  }

  // Unlinks a used record and puts it at the front of the free list.
  void Free(T* payload) {
    const uint16_t i = IndexOf(payload);
    Unlink(i);
    Link(i, records_[freeHead_].next);
    Link(freeHead_, i);
    --count_;
  }

  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  bool Full() const { return count_ >= capacity_; }

  // Walking the used list: the oldest record, the newest, and the neighbours of a used record; null past
  // either end.
  T* Oldest() { return Payload(records_.empty() ? 0 : records_[usedHead_].next); }
  T* Newest() { return Payload(records_.empty() ? 0 : records_[usedTail_].prev); }
  T* Newer(const T* p) { return Payload(records_[IndexOf(p)].next); }
  T* Older(const T* p) { return Payload(records_[IndexOf(p)].prev); }
  const T* Oldest() const { return const_cast<ParticlePool*>(this)->Oldest(); }
  const T* Newest() const { return const_cast<ParticlePool*>(this)->Newest(); }
  const T* Newer(const T* p) const { return const_cast<ParticlePool*>(this)->Newer(p); }
  const T* Older(const T* p) const { return const_cast<ParticlePool*>(this)->Older(p); }

  // Calls f(T&) for every used record, oldest first.
  template <class F>
  void ForEach(F&& f) {
    for (T* p = Oldest(); p; p = Newer(p)) f(*p);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const T* p = Oldest(); p; p = Newer(p)) f(*p);
  }

  // Calls keep(T&) for every used record, oldest first, and frees those for which it returns false.
  template <class F>
  void Update(F&& keep) {
    for (T* p = Oldest(); p;) {
      T* next = Newer(p);
      if (!keep(*p)) Free(p);
      p = next;
    }
  }

 private:
  bool IsSentinel(uint16_t i) const { return i >= capacity_; }
  T* Payload(uint16_t i) {
    if (records_.empty() || IsSentinel(i)) return nullptr;
    return &records_[i].payload;
  }
  uint16_t IndexOf(const T* payload) const {
    const auto* rec = reinterpret_cast<const Record*>(reinterpret_cast<const char*>(payload) -
                                                      offsetof(Record, payload));
    const ptrdiff_t i = rec - records_.data();
    assert(i >= 0 && static_cast<uint32_t>(i) < capacity_);
    return static_cast<uint16_t>(i);
  }
  void Link(uint16_t a, uint16_t b) {
    records_[a].next = b;
    records_[b].prev = a;
  }
  void Unlink(uint16_t i) { Link(records_[i].prev, records_[i].next); }

  uint16_t usedHead_ = 0, usedTail_ = 0, freeHead_ = 0, freeTail_ = 0;
  std::vector<Record> records_;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};
