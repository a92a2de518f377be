-- The latest submission of each assessment per user, kept as values are stored, so that reading a user's current
-- values costs the same however long their history is.
CREATE TABLE latest_submissions (
    user_id BIGINT NOT NULL REFERENCES users(id),
    assessment_id BIGINT NOT NULL,
    submission_id BIGINT NOT NULL REFERENCES submissions(id),
    PRIMARY KEY (user_id, assessment_id)
);
INSERT INTO latest_submissions (user_id, assessment_id, submission_id)
    SELECT user_id, assessment_id, MAX(submission_id) FROM assessment_values GROUP BY user_id, assessment_id;
CREATE INDEX assessment_values_by_submission ON assessment_values(submission_id, assessment_id);
