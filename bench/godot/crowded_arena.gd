# BM_Physics_CrowdedArena's scene in Godot 3, to set its figures beside ours on the same machine
# (scripts/install-deps --bench installs godot3-server):
#   script=$PWD/bench/godot/crowded_arena.gd; cd "$(mktemp -d)"  # Godot writes logs/ where it runs
#   godot3-server --fixed-fps 30 -s "$script" -- 20 [push] [FRAMES]
# (20 movers, FRAMES timed frames: 3000 unless given). It is the same work as
# bench/CrowdedArenaBench.cpp, frame for frame:
# - The layout: the same floor and walls, and the crates and movers placed by the same random
#   sequence within the same bounds. Both sides print the layout's fingerprint (`layout`): the
#   placements in millimetres and the headings in milliradians, folded the same way.
# - The time: a frame is 1/30 s of simulated time, as ours. --fixed-fps 30 makes every frame of
#   Godot's main loop 1/30 s and the physics ticks at 60 a second, so a frame is two physics steps
#   of 1/60 s, as our world's two sub-steps. Every mover moves once a frame, on the first tick, by
#   what 1/30 s at its velocity covers (move_and_slide scales the velocity by the tick's 1/60 s, so
#   it is given twice the velocity; see move_all for the first tick).
# - The push rules: our movers slide off crates and each other and never push them. Here
#   move_and_slide is called without infinite inertia (rigid bodies block the capsule as walls do),
#   with up to 5 slides (our collide-and-slide's 5 sweeps), a floor slope of 45°, and a safe margin
#   of 0.08 (Godot's Bullet server grows the capsule by it for the sweep, as our skin width grows
#   ours). With "push" the movers use Godot's default infinite inertia instead and shove the crates
#   aside: not our rules, for comparison only.
# - The rest as ours: gravity 9.81, crates of 1 kg, no linear damping, angular damping 0.0488 a
#   step (our angular drag 0.05), friction 0.5 (Bullet's default, which ours keeps).
# - The frames: 90 frames to settle, then the timed frames (give the Iterations that
#   slingparty_bench ran to time as many frames; the wall time of the main loop over
#   them, `us_per_frame`, and of it the moves', `moves_us`), then 300 frames over which are counted, a frame: the hits (every surface
#   a move slid along, the floor included, as ours counts them; Godot's slide meets the floor a
#   second time in about a third of its moves), the turns (the hits less than half upright: a wall,
#   a crate or another mover) and the awake crates.
extends SceneTree

const WARM_UP = 90
const COUNTED = 300
const TICKS_PER_FRAME = 2

var movers = []
var headings = []
var crates = []
var seed_value = 20240517
var fingerprint = 0
var tick = 0
var idle_frames = 0
var started = 0
var elapsed = 0
var moving = 0  # of elapsed: the script's moves (move_and_slide and the turns)
var hits = 0
var turns = 0
var awake = 0
var push = false
var timed = 3000


func next_random():
	seed_value = (seed_value * 1664525 + 1013904223) & 0xffffffff
	return float(seed_value >> 8) / float(1 << 24)


func between(lo, hi):
	return lo + (hi - lo) * next_random()


# The same folding as the C++ side's Fingerprint: each value rounded to an integer.
func fold(value):
	fingerprint = (fingerprint * 31 + int(round(value))) % 1000003
	if fingerprint < 0:
		fingerprint += 1000003


func material():
	var m = PhysicsMaterial.new()
	m.friction = 0.5
	m.bounce = 0
	return m


func shaped(body, shape, turn = Vector3()):
	var cs = CollisionShape.new()
	cs.shape = shape
	cs.rotation_degrees = turn
	body.add_child(cs)
	root.add_child(body)
	return body


func wall(size, at):
	var shape = BoxShape.new()
	shape.extents = size / 2
	var body = StaticBody.new()
	body.physics_material_override = material()
	shaped(body, shape).translation = at


func _initialize():
	var args = Array(OS.get_cmdline_args())
	var count = 0
	var numbers = 0
	for i in range(args.find("--") + 1, args.size()):
		var arg = args[i]
		if arg == "push":
			push = true
		elif numbers == 0:
			count = int(arg)
			numbers += 1
		else:
			timed = int(arg)
	Engine.iterations_per_second = TICKS_PER_FRAME * 30
	var space = root.get_world().space
	PhysicsServer.area_set_param(space, PhysicsServer.AREA_PARAM_GRAVITY, 9.81)
	wall(Vector3(14, 1, 26), Vector3(0, -0.5, 0))
	wall(Vector3(1, 2, 26), Vector3(-7, 1, 0))
	wall(Vector3(1, 2, 26), Vector3(7, 1, 0))
	wall(Vector3(14, 2, 1), Vector3(0, 1, -13))
	wall(Vector3(14, 2, 1), Vector3(0, 1, 13))
	for i in range(50):
		var crate = RigidBody.new()
		crate.mass = 1
		crate.linear_damp = 0
		crate.angular_damp = 0.0488
		crate.physics_material_override = material()
		var shape = BoxShape.new()
		shape.extents = Vector3(0.4, 0.4, 0.4)
		var x = between(-6, 6)
		var at = Vector3(x, 0.4, between(-12, 12))
		shaped(crate, shape).translation = at
		crates.append(crate)
		fold(at.x * 1000)
		fold(at.z * 1000)
	for i in range(count):
		var capsule = CapsuleShape.new()
		capsule.radius = 0.4
		capsule.height = 1.0  # the part between the caps: 1.8 end to end
		var x = between(-6, 6)
		var mover = shaped(KinematicBody.new(), capsule, Vector3(90, 0, 0))
		mover.set_safe_margin(0.08)
		mover.translation = Vector3(x, 1, between(-12, 12))
		movers.append(mover)
		fold(mover.translation.x * 1000)
		fold(mover.translation.z * 1000)
		var a = next_random() * 6.2831853
		fold(a * 1000)
		headings.append(Vector3(sin(a), 0, cos(a)))


func move_all():
	# move_and_slide moves by the velocity times the tree's physics delta, which is the previous
	# tick's (1 s before the first tick): scaled so that every move covers 1/30 s.
	var scale = (1.0 / 30) / movers[0].get_physics_process_delta_time() if movers.size() > 0 else 0.0
	for i in range(movers.size()):
		var velocity = headings[i] * 10 + Vector3(0, -9.81, 0)
		movers[i].move_and_slide(velocity * scale, Vector3.UP, false, 5, 0.785398, push)
		hits += movers[i].get_slide_count()
		for k in range(movers[i].get_slide_count()):
			var n = movers[i].get_slide_collision(k).normal
			if abs(n.y) < 0.5:
				turns += 1
				var h = headings[i] - n * (2 * headings[i].dot(n))
				h.y = 0
				headings[i] = h.normalized()


func count_awake():
	for c in crates:
		if not c.sleeping:
			awake += 1


func _idle(_delta):
	idle_frames += 1
	return false


# Called once a physics tick, before that tick's step.
func _iteration(delta):
	if tick % TICKS_PER_FRAME != 0:
		tick += 1
		return false
	var frame = tick / TICKS_PER_FRAME
	if frame == WARM_UP:
		started = OS.get_ticks_usec()
	if frame == WARM_UP + timed:
		elapsed = OS.get_ticks_usec() - started
		hits = 0
		turns = 0
	if frame > WARM_UP + timed:
		count_awake()  # after the previous frame's two steps
	if frame == WARM_UP + timed + COUNTED:
		print("movers=%d push=%s us_per_frame=%.1f moves_us=%.1f hitsPerFrame=%.3f turnsPerFrame=%.3f awakeCrates=%.3f layout=%d tick=%.5f ticks_per_frame=%.3f frames=%d+%d+%d" % [
			movers.size(), push, float(elapsed) / timed, float(moving) / timed, float(hits) / COUNTED, float(turns) / COUNTED,
			float(awake) / COUNTED, fingerprint, delta, float(tick) / idle_frames,
			WARM_UP, timed, COUNTED])
		quit()
		return true
	var t0 = OS.get_ticks_usec()
	move_all()
	if frame >= WARM_UP and frame < WARM_UP + timed:
		moving += OS.get_ticks_usec() - t0
	tick += 1
	return false
