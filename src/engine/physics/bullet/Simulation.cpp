/*
 * Steps the physics world. Each step works out afresh which colliders belong to which body, keeps
 * the solids whose pieces are unchanged, and drops the rest. Load passes a body's velocities to
 * Bullet, stepSimulation resolves the contacts, and Store writes velocities and poses back to the
 * components. A Solid is in Bullet's world from its constructor to its destructor, so the map of
 * solids, keyed by component id, decides what takes part.
 */
#include "engine/physics/bullet/Simulation.h"

#include "base/Immortal.h"
#include "engine/graphics/Enabled.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Finite.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/Shape.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

namespace Engine::Bullet {
namespace {

/// A shape, placed relative to its solid's centre.
struct Piece {
    // Keeps the geometry that Bullet points to alive after the collider has replaced its shape.
    std::shared_ptr<Shape> shape;
    Vec3 position;
    Quat rotation;

    /// Forgives the rounding that comes of going through world space.
    bool Matches(const Piece& other) const {
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        return shape == other.shape && glm::distance(position, other.position) < 2e-3f &&
               std::abs(glm::dot(rotation, other.rotation)) > 1 - 1e-6f;
    }
};

bool HasFinitePose(const Transform& transform) {
    return IsFinite(transform.Position()) && IsFinite(transform.Forward());
}

RigidBody* BodyOf(const Collider& collider) {
    // Starts at the collider's own object. A body that is not running is passed over, so its
    // colliders join one further up or become scenery.
    for (const SceneObject* object = collider.Owner().Get(); object; object = object->Parent().Get())
        if (const Handle<RigidBody> body = object->GetComponent<RigidBody>(); body && body->IsRunning())
            return body.Get();
    return nullptr;
}

int DepthOf(const RigidBody* body) {
    int depth = 0;
    for (const SceneObject* object = body->Owner().Get(); object; object = object->Parent().Get())
        ++depth;
    return depth;
}

/// A rigid body or one collider of the scenery, which is in the world for as long as this lives.
class Solid {
public:
    // Bullet takes a mass of 0 as static; the 1 only marks the body as moving until Load sets the
    // real mass. Without pieces the empty shape stays, so the body moves but touches nothing.
    Solid(btDynamicsWorld& world, std::vector<Piece> pieces, const btTransform& pose, bool isMoving)
        : m_World(world), m_Pieces(std::move(pieces)), m_Body(isMoving ? 1 : 0, nullptr, &m_Empty) {
        for (const Piece& piece : m_Pieces)
            m_Compound.addChildShape(ToBullet(piece.position, piece.rotation), piece.shape->Geometry());
        if (!m_Pieces.empty())
            m_Body.setCollisionShape(&m_Compound);
        // RigidBody::Accelerate has already added gravity, which must not count twice.
        m_Body.setFlags(BT_DISABLE_WORLD_GRAVITY);
        m_Body.setCenterOfMassTransform(pose);
        // Bullet could otherwise put a slow body to sleep, and setting its velocity does not wake
        // it.
        if (isMoving)
            m_Body.setActivationState(DISABLE_DEACTIVATION);
        m_World.addRigidBody(&m_Body);
    }
    // The world points to m_Body, and m_Body to the shapes beside it, so a solid must keep its
    // address. The nodes of a std::map do, even when taken out and put back.
    Solid(const Solid&) = delete;
    Solid& operator=(const Solid&) = delete;
    ~Solid() { m_World.removeRigidBody(&m_Body); }

    bool IsMadeOf(const std::vector<Piece>& pieces) const {
        return std::ranges::equal(m_Pieces, pieces, &Piece::Matches);
    }

    void MoveTo(const btTransform& pose) { m_Body.setCenterOfMassTransform(pose); }

    void Load(RigidBody& body, float seconds) {
        const Vec3 inertia = InertiaPerKilogram() * body.UsableMass();
        // Comes before the setters below, which pass on the velocities it works out.
        body.Accelerate(inertia, seconds);
        m_Body.setMassProps(body.UsableMass(), ToBullet(inertia));
        // The tensor in world space depends on the new mass and on the pose, so it follows
        // setMassProps.
        m_Body.updateInertiaTensor();
        // Accelerate has already cleared the frozen axes; the factors keep contacts from moving
        // the body along or about them.
        m_Body.setLinearFactor(ToBullet(body.frozenPosition.Freedom()));
        m_Body.setAngularFactor(ToBullet(body.frozenRotation.Freedom()));
        m_Body.setLinearVelocity(ToBullet(body.velocity));
        m_Body.setAngularVelocity(ToBullet(body.angularVelocity));
        m_PoseBefore = m_Body.getWorldTransform();
    }

    void Store(RigidBody& body) const {
        body.velocity = FromBullet(m_Body.getLinearVelocity());
        body.angularVelocity = FromBullet(m_Body.getAngularVelocity());
        const btTransform& pose = m_Body.getWorldTransform();
        const bool hasTurned = body.frozenRotation != FrozenAxes::All();
        // Writing an unchanged pose back would let rounding make the object creep.
        if (!hasTurned && pose.getOrigin() == m_PoseBefore.getOrigin())
            return;
        Transform& transform = body.GetTransform();
        if (hasTurned)
            transform.SetRotation(glm::normalize(FromBullet(pose.getRotation())));
        // Must follow the rotation, which swings the centre of mass about the object's origin.
        // With the solver's centre at x 5 and the object's at 4, the object moves by 1.
        transform.SetPosition(transform.Position() +
                              (FromBullet(pose.getOrigin()) - body.WorldCenterOfMass()));
    }

private:
    /// That of the box around all pieces, about the centre of mass.
    Vec3 InertiaPerKilogram() const {
        if (m_Pieces.empty())
            return Vec3(1);
        btVector3 min;
        btVector3 max;
        m_Compound.getAabb(btTransform::getIdentity(), min, max);
        const Bounds box = Bounds::Between(FromBullet(min), FromBullet(max));
        // A box 2 wide, centred on the centre of mass, gives 4 / 12 on each axis, and so about
        // 0.67 for each sum of two. The square of the centre accounts for a box that lies to one
        // side, and the small term keeps a flat one from giving zero, by which Accelerate would
        // divide.
        const Vec3 spread = box.size * box.size / 12.0f + box.center * box.center + 1e-6f;
        return {spread.y + spread.z, spread.x + spread.z, spread.x + spread.y};
    }

    btDynamicsWorld& m_World;
    std::vector<Piece> m_Pieces;
    btEmptyShape m_Empty;
    btCompoundShape m_Compound;
    btRigidBody m_Body;
    btTransform m_PoseBefore = btTransform::getIdentity();
};

class Simulation {
public:
    void Step(float seconds) {
        // Place moves solids from here into m_Solids; what is left has lost its owner or its place
        // in the world.
        Solids previous = std::exchange(m_Solids, {});
        std::unordered_map<const RigidBody*, std::vector<Collider*>> attached;
        for (Collider* collider : Enabled<Collider>()) {
            if (!HasFinitePose(collider->GetTransform()))
                continue;
            if (const RigidBody* body = BodyOf(*collider))
                attached[body].push_back(collider);
            else
                PlaceScenery(*collider, previous);
        }

        // Parents first, since moving one moves the bodies below it.
        std::vector<RigidBody*> bodies = Enabled<RigidBody>();
        std::ranges::sort(bodies, {}, DepthOf);
        // The pointers stay good while more solids are added, since a std::map does not move its
        // elements.
        std::vector<std::pair<RigidBody*, Solid*>> moving;
        // Indexing attached makes an empty list for a body without colliders, which is still
        // simulated.
        for (RigidBody* body : bodies)
            if (HasFinitePose(body->GetTransform()) && IsFinite(body->WorldCenterOfMass()))
                moving.emplace_back(body, &PlaceBody(*body, attached[body], previous));
        // Done before the step, so that solids no longer in use cannot stop anything.
        previous.clear();

        for (const auto& [body, solid] : moving)
            solid->Load(*body, seconds);
        // With 0 substeps Bullet advances once by the whole of seconds, and does not cut the time
        // into fixed steps of its own.
        m_World.stepSimulation(seconds, 0);
        for (const auto& [body, solid] : moving)
            solid->Store(*body);
    }

private:
    using Solids = std::map<ObjectId, Solid>;

    void PlaceScenery(Collider& collider, Solids& previous) {
        const Transform& transform = collider.GetTransform();
        if (const std::shared_ptr<Shape>& shape = collider.GetShape(false))
            Place(&collider, {{shape, shape->Offset(), {}}},
                  ToBullet(transform.Position(), transform.Rotation()), previous);
    }

    Solid& PlaceBody(RigidBody& body, const std::vector<Collider*>& colliders, Solids& previous) {
        const Vec3 center = body.WorldCenterOfMass();
        const Quat rotation = body.GetTransform().Rotation();
        const Quat toBody = glm::inverse(rotation);
        std::vector<Piece> pieces;
        for (Collider* collider : colliders) {
            // Asks for the convex form because Bullet's triangle mesh shape is meant for static
            // geometry only.
            if (const std::shared_ptr<Shape>& shape = collider->GetShape(true)) {
                const Transform& transform = collider->GetTransform();
                // Runs from the centre of mass to the geometry's origin, still along the world's
                // axes; toBody then turns it into the body's. With the centre at x 1 and an
                // unturned collider at x 3, the offset is 2.
                const Vec3 offset = transform.Position() - center + transform.Rotation() * shape->Offset();
                pieces.push_back({shape, toBody * offset, glm::normalize(toBody * transform.Rotation())});
            }
        }
        return Place(&body, std::move(pieces), ToBullet(center, rotation), previous);
    }

    /// Keeps the last step's solid, and with it its contacts, unless its pieces have changed.
    Solid& Place(const Handle<Component>& owner, std::vector<Piece> pieces, const btTransform& pose,
                 Solids& previous) {
        // A solid that no longer matches is destroyed at the end of this if, so it has left the
        // world before its replacement joins.
        if (auto kept = previous.extract(owner.Id()); kept && kept.mapped().IsMadeOf(pieces)) {
            kept.mapped().MoveTo(pose);
            return m_Solids.insert(std::move(kept)).position->second;
        }
        // Both kinds of owner come through here; a collider fails the cast and becomes static
        // scenery.
        const bool isMoving = static_cast<bool>(owner.As<RigidBody>());
        return m_Solids.try_emplace(owner.Id(), m_World, std::move(pieces), pose, isMoving).first->second;
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher{&m_Configuration};
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    // Must stay below the four members it is built from and above m_Solids, whose destructors
    // still use it.
    btDiscreteDynamicsWorld m_World{&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration};
    Solids m_Solids;
};

} // namespace

void Simulate(float seconds) {
    // A game without physics never pays for the world's pools.
    static bool isNeeded = false;
    // Stays true once set, so solids are still cleared away after the last body has gone.
    isNeeded = isNeeded || !Enabled<RigidBody>().empty();
    if (!isNeeded)
        return;
    static Base::Immortal<Simulation> simulation;
    simulation->Step(seconds);
}

} // namespace Engine::Bullet
