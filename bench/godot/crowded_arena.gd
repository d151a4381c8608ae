# BM_Physics_CrowdedArena's scene in Godot 3, to set its figures beside ours on the same machine:
#   script=$PWD/bench/godot/crowded_arena.gd; cd "$(mktemp -d)"  # Godot writes logs/ where it runs
#   godot3-server --fixed-fps 30 -s "$script" -- 20 [push]
# (20 movers). The same floor, walls, crates and movers with the same random sequence; the movers
# slide off the crates as ours do, or with "push" move with Godot's default infinite inertia,
# shoving the crates aside. Prints the wall time of a frame (the script's moves and one physics
# step) over 600 frames after 90.
extends SceneTree

const WARM_UP = 90
const FRAMES = 600

var movers = []
var headings = []
var seed_value = 20240517
var frame = 0
var started = 0
var push = false

func next_random():
	seed_value = (seed_value * 1664525 + 1013904223) & 0xffffffff
	return float(seed_value >> 8) / float(1 << 24)

func between(lo, hi):
	return lo + (hi - lo) * next_random()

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
	shaped(StaticBody.new(), shape).translation = at

func _initialize():
	var args = OS.get_cmdline_args()
	push = args[args.size() - 1] == "push"
	var count = int(args[args.size() - (2 if push else 1)])
	wall(Vector3(14, 1, 26), Vector3(0, -0.5, 0))
	wall(Vector3(1, 2, 26), Vector3(-7, 1, 0))
	wall(Vector3(1, 2, 26), Vector3(7, 1, 0))
	wall(Vector3(14, 2, 1), Vector3(0, 1, -13))
	wall(Vector3(14, 2, 1), Vector3(0, 1, 13))
	for i in range(50):
		var crate = RigidBody.new()
		crate.mass = 1
		var shape = BoxShape.new()
		shape.extents = Vector3(0.4, 0.4, 0.4)
		var x = between(-6, 6)
		shaped(crate, shape).translation = Vector3(x, 0.4, between(-12, 12))
	for i in range(count):
		var capsule = CapsuleShape.new()
		capsule.radius = 0.4
		capsule.height = 1.0  # the part between the caps: 1.8 end to end
		var x = between(-6, 6)
		var mover = shaped(KinematicBody.new(), capsule, Vector3(90, 0, 0))
		mover.translation = Vector3(x, 1, between(-12, 12))
		movers.append(mover)
		var a = next_random() * 6.2831853
		headings.append(Vector3(sin(a), 0, cos(a)))

func _iteration(_delta):
	if frame == WARM_UP:
		started = OS.get_ticks_usec()
	if frame == WARM_UP + FRAMES:
		var awake = 0
		for c in root.get_children():
			if c is RigidBody and not c.sleeping:
				awake += 1
		print("movers=%d push=%s us_per_frame=%.1f awake_crates=%d" % [movers.size(), push, float(OS.get_ticks_usec() - started) / FRAMES, awake])
		quit()
	frame += 1
	for i in range(movers.size()):
		movers[i].move_and_slide(headings[i] * 10 + Vector3(0, -9.81, 0), Vector3.UP, false, 4, 0.785398, push)
		for k in range(movers[i].get_slide_count()):
			var n = movers[i].get_slide_collision(k).normal
			if abs(n.y) < 0.5:
				var h = headings[i] - n * (2 * headings[i].dot(n))
				h.y = 0
				headings[i] = h.normalized()
	return false
