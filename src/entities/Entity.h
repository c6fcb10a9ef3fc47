#ifndef ENTITIES_ENTITY_H
#define ENTITIES_ENTITY_H

namespace entities {

// Polymorphic base of the shapes held in patterns; `type` tells them apart.
class Entity {
public:
  explicit Entity(int type) : type(type) {}
  virtual ~Entity() {}

  int getType() const { return type; }
  void setType(int newtype) { type = newtype; }

protected:
  int type;
};

} // namespace entities

#endif
